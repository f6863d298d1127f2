/*
 * Turns shortcuts into key grabs and their presses into handler calls. Registration goes from key
 * code to keysym to server keycode, then grabs that keycode once for each lock-key combination;
 * readEvents compares incoming presses with the same table of grabs. Waiting for a server reply
 * can move key presses into xcb's own queue, where the socket no longer announces them, so
 * grabbing and releasing keys both end by queuing another read.
 */
#include "ZorConnectivity/Input/Linux/X11HotKeyPlatform.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <cstdlib>

#include "ZorConnectivity/Input/Linux/LinuxKey.h"
#include "ZorConnectivity/Input/Linux/XcbDisplay.h"

namespace zor::linuxinput {

namespace {
// A press is reduced to these four modifiers before it is compared with a grab, which stores no
// others. Caps Lock or Num Lock in the event's state therefore does not prevent a match.
constexpr std::uint16_t relevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
}

X11HotKeyPlatform::X11HotKeyPlatform(const QString& displayName) : display_(XcbDisplay::open(displayName)) {}

X11HotKeyPlatform::~X11HotKeyPlatform() {
  // The notifier watches the connection's file descriptor, so it has to go before the display
  // closes it.
  notifier_.reset();
  if (!display_) return;
  for (const auto& [ref, grab] : grabs_) ungrab(grab, lockVariants().size());
  xcb_flush(display_->connection());
}

std::uint16_t X11HotKeyPlatform::xModifiers(std::uint32_t hotKeyModifiers) {
  std::uint16_t mask = 0;
  if (hotKeyModifiers & HotKeyModifier::command) mask |= XCB_MOD_MASK_4;
  if (hotKeyModifiers & HotKeyModifier::shift) mask |= XCB_MOD_MASK_SHIFT;
  if (hotKeyModifiers & HotKeyModifier::option) mask |= XCB_MOD_MASK_1;
  if (hotKeyModifiers & HotKeyModifier::control) mask |= XCB_MOD_MASK_CONTROL;
  return mask;
}

// While a notifier exists, a further call only replaces the handler.
void X11HotKeyPlatform::installPressHandler(PressHandler handler) {
  handler_ = std::move(handler);
  if (!display_ || notifier_) return;
  notifier_ = std::make_unique<QSocketNotifier>(display_->fileDescriptor(), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

// The order matters, because ungrab undoes the first so many entries of this list. With Num Lock
// on Mod2 (16) the list is 0, 2, 16, 18; without a Num Lock modifier it is 0, 2.
std::vector<std::uint16_t> X11HotKeyPlatform::lockVariants() {
  const std::uint16_t numLock = display_->numLockMask();
  std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
  if (numLock) {
    variants.push_back(numLock);
    variants.push_back(std::uint16_t(numLock | XCB_MOD_MASK_LOCK));
  }
  return variants;
}

HotKeyPlatform::Registration X11HotKeyPlatform::registerHotKey(std::uint16_t keyCode, std::uint32_t modifiers,
                                                               HotKeyID id) {
  if (!display_ || display_->hasFailed()) return {noServer, std::nullopt};
  const auto key = macKey(keyCode);
  if (!key) return {noSuchKey, std::nullopt};
  const auto keycodes = display_->keycodes(key->keysym);
  if (keycodes.empty()) return {noSuchKey, std::nullopt};
  // When several keycodes type the keysym, the lowest one is grabbed.
  const Grab grab{keycodes.front(), xModifiers(modifiers), id};
  // The server lets a client repeat its own grab, so it would not report this duplicate; the table
  // has to.
  for (const auto& [ref, other] : grabs_)
    if (other.keycode == grab.keycode && other.modifiers == grab.modifiers)
      return {alreadyTaken, std::nullopt};

  const auto variants = lockVariants();
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const auto cookie = xcb_grab_key_checked(display_->connection(), 1, display_->root(),
                                             std::uint16_t(grab.modifiers | variants[i]), grab.keycode,
                                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (xcb_generic_error_t* error = xcb_request_check(display_->connection(), cookie)) {
      const std::int32_t status = error->error_code;
      std::free(error);
      // Only the variants granted so far are released: a refusal at i = 2 undoes entries 0 and 1,
      // so a failed registration leaves no partial grab behind.
      ungrab(grab, i);
      awaitServer();
      return {status, std::nullopt};
    }
  }
  readEventsLater();
  const std::uint64_t ref = nextRef_++;
  grabs_[ref] = grab;
  return {0, ref};
}

void X11HotKeyPlatform::ungrab(const Grab& grab, std::size_t variants) {
  const auto all = lockVariants();
  for (std::size_t i = 0; i < variants && i < all.size(); ++i)
    xcb_ungrab_key(display_->connection(), grab.keycode, display_->root(),
                   std::uint16_t(grab.modifiers | all[i]));
}

// A ref that is not in the table is ignored, so unregistering twice does no harm.
void X11HotKeyPlatform::unregisterHotKey(std::uint64_t ref) {
  const auto found = grabs_.find(ref);
  if (found == grabs_.end() || !display_) return;
  ungrab(found->second, lockVariants().size());
  awaitServer();
  grabs_.erase(found);
}

// The server handles one client's requests in order, so once it answers this small query, the
// ungrab requests sent before it have been carried out. The reply's content is of no interest.
void X11HotKeyPlatform::awaitServer() {
  // A flush alone leaves the requests queued at the server, which may serve another client first:
  // a program grabbing the key just after we let it go would be refused.
  std::free(xcb_get_input_focus_reply(display_->connection(), xcb_get_input_focus(display_->connection()),
                                      nullptr));
  readEventsLater();
}

// The queued call keeps the handler from running inside registerHotKey or unregisterHotKey. The
// notifier is its context object, so a pending call is dropped if the notifier is destroyed first.
void X11HotKeyPlatform::readEventsLater() {
  // Events read while waiting for a reply are not announced by the socket again.
  if (notifier_)
    QMetaObject::invokeMethod(
        notifier_.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11HotKeyPlatform::readEvents() {
  if (!display_) return;
  while (xcb_generic_event_t* event = xcb_poll_for_event(display_->connection())) {
    // The top bit only flags events made with SendEvent; without it the event code remains.
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_KEY_PRESS) {
      const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
      const std::uint16_t state = press->state & relevantModifiers;
      for (const auto& [ref, grab] : grabs_) {
        if (grab.keycode != press->detail || grab.modifiers != state) continue;
        // The id is copied and the loop left right after the call, because a handler that
        // registers or unregisters hot keys changes the map being walked.
        const HotKeyID id = grab.id;
        if (handler_) handler_(id);
        break;
      }
    } else if (type == XCB_MAPPING_NOTIFY) {
      display_->refreshKeyboardMapping();
    }
    std::free(event);
  }
  // Deleted later: this runs inside the notifier's own signal.
  if (display_->hasFailed() && notifier_) notifier_.release()->deleteLater();
}

}  // namespace zor::linuxinput

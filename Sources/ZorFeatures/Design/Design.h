#pragma once

// Everything a page needs of the design system, in one include:
//
//   Zor.h            tokens: theme, palettes, DynamicColor roles, appearance, spacing, radii, fonts,
//                    batteryColor, color(for status), reduce motion
//   Symbols.h        symbol names ("…"_sym), drawing them, SymbolView
//   ZorLabel.h       text in a token colour
//   ZorControls.h    ZorCard, ZorSwitch, ZorButton
//   ZorSegmented.h   ZorSegmented<T>
//   ZorDropdown.h    ZorDropdown<T>, DropdownSection<T>, DropdownItem<T>
//   ZorTextField.h   ZorTextField, applyTextColors
//   Components.h     StatusPill, ConnectionDot, InfoRow, SectionHeader, InlineMessage
//   PageScaffold.h   the frame of a top-level page
//   HoverCard.h      HoverCard, PressableButton, cardHovered
//   BatteryViews.h   BatteryGauge, BatteryPartsRow
//   ArtworkPlate.h   DeviceGlyph, deviceClassSymbol
//   DeviceArtwork.h  DeviceArtwork, DeviceArtPicker (and DeviceArtCatalog, DeviceArtStore)
//   RelativeDate.h   relativeDescription
//   ZorScrollBars.h  useZorScrollBars for a scroll area of a page's own
//   Motion.h         animation curves and Motion::Value, for widgets that move

#include "ZorFeatures/Design/ArtworkPlate.h"
#include "ZorFeatures/Design/BatteryViews.h"
#include "ZorFeatures/Design/Components.h"
#include "ZorFeatures/Design/DeviceArtwork.h"
#include "ZorFeatures/Design/HoverCard.h"
#include "ZorFeatures/Design/Motion.h"
#include "ZorFeatures/Design/PageScaffold.h"
#include "ZorFeatures/Design/RelativeDate.h"
#include "ZorFeatures/Design/Symbols.h"
#include "ZorFeatures/Design/Zor.h"
#include "ZorFeatures/Design/ZorControls.h"
#include "ZorFeatures/Design/ZorDropdown.h"
#include "ZorFeatures/Design/ZorLabel.h"
#include "ZorFeatures/Design/ZorScrollBars.h"
#include "ZorFeatures/Design/ZorSegmented.h"
#include "ZorFeatures/Design/ZorTextField.h"

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Zorvane</name>
    <message>
        <source>%1 failed (OSStatus %2 / %3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No audio output device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not identify this app&apos;s audio process; not starting, to avoid an audio feedback loop.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” belongs to another audio app (%2) that already processes system audio. Choose your headphones or speakers as the output to use this equalizer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is an aggregate or multi-output device, which cannot be combined with the equalizer yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HID device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Basic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Processing audio on %1 · %2 kHz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equalizer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise cancelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ambient sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speak-to-Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spatial audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pointer sensitivity (DPI)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scrolling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lighting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RGB profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key mapping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device identification failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device did not answer in time (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device rejected %1 (error %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected response from device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value not supported by the device: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not available on this device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The driver is not connected to the device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Experimental</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identification only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discovered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Driver: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low battery (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>battery reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 now acts as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>device information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>firmware reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read settings for profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply profile “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: unknown device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This backup comes from a newer Zorvane (format %1). Update the app first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This file is not a Zorvane settings backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The profiles in this file could not be read. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match system</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ocean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Plum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High contrast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built-in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth LE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HDMI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DisplayPort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AirPlay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thunderbolt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aggregate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left earbud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right earbud</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vendor protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read from the device by Zorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reported by macOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Critical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Good</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charging</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fully charged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charging error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcut %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back (mouse button 4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward (mouse button 5)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop to the left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktop to the right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mission Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Application windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy part of the screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the whole screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save part of the screen as a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the whole screen as a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back (⌘[)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward (⌘])</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshot tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen closed tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spotlight</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show desktop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn the system equalizer on or off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next equalizer preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch headphones noise control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute or unmute the microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Zorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold and move up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold and move down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold and move left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold and move right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headphones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speaker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receiver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Game controller</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tablet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IOKit HID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS Bluetooth inventory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logitech receiver pairing list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as macOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Natural</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traditional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2.4 GHz receiver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attempted to decode UUID from invalid UUID string.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speak-to-Chat on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speak-to-Chat off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buttons: %1 changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buttons: mouse defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number %1 does not fit in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an array</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The key/value array has an odd number of elements: the last key has no value.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The date %1 is out of range.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a signed 8-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a signed 16-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a signed 32-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a signed 64-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an unsigned 8-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an unsigned 16-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an unsigned 32-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an unsigned 64-bit integer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a Boolean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot initialize %1 from invalid value &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A range needs exactly two elements, found %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The range&apos;s lower bound %1 is greater than its upper bound %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nothing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected to decode %1 but found %2 instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No value associated with key &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expected %1 but found null instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid number of keys found, expected one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The given data was not valid JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to encode %1 directly in JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problem</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Review</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connection to the internet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The form did not accept it (error %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The operation was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The thread that was to run the operation has ended.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input Monitoring</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device connected to this Mac</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> is required.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HID interface 0x%04X not found on this device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open the device (IOReturn 0x%08X).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write to device failed (IOReturn 0x%08X).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth service </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> not found on this device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is no longer available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The connection to the device was closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device&apos;s control channel did not open. Another app on this Mac (another Zorvane window, the zrvn tool or a vendor app) is probably using it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hardware revision (bcdDevice)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vendor HID interface</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Middle button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gesture button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual gesture button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DPI switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Root</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feature set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device name &amp; type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unified battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reprogrammable controls v4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wireless device status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vertical scrolling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hi-res wheel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adjustable DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the HID++ request (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the HID++ 1.0 request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HID++ version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (direct)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Software ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Features</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (%2 public)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices paired to this receiver are not listed yet. Connect them over Bluetooth or cable to configure them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logitech device (slot %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unnamed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paired devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wireless keyboard (2.4 GHz receiver)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shinetek 2.4 GHz receiver 1A2C:8FFF. The keyboard brand cannot be read from the receiver.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard configuration protocol not implemented. It must be captured from the vendor&apos;s software first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The session is already connected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This device does not report its battery level.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advertised functions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery query type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise control type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equalizer curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not available in this build.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” is the current output and already processes system audio. Choose your headphones or speakers as the output to use this equalizer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overall level lowered by %1 dB to make room for the highest boost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowers the overall level by the highest boost so loud passages never distort.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing the curve for %1. Switch the output and its own curve comes back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headphones and speakers each keep their own curve, applied when they become the output.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>virtual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>headphone jack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Third-party driver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio outputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As macOS reports them. Zorvane never changes where sound goes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System equalizer and audio outputs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System equalizer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shapes the sound of every app on this Mac. Separate from your headphones&apos; own equalizer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Treble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prevent clipping</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Separate curve for each output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adds about 10 ms of latency. Presets and band layout from eqMac (Apache-2.0).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back and forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Desktops and windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screenshots</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Media</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work with any device: a mouse button can switch the headphones&apos; noise control.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose an app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications (*.desktop)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gestures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as all apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As in all apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Own action in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handled by Zorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent to another app (Logi Options+). Without it, this button does nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as all apps (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inside the mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Works without any app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mac actions need Zorvane open and the Accessibility permission.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gestures (hold and move)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record a keyboard shortcut…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open an app…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the left button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the right button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the middle button</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mouse button 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mouse button 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, and %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is back to its own function. Confirmed by the mouse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 now acts as %2. Confirmed by the mouse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has its own action in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 follows the choice for all apps in %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is now handled by Zorvane. Confirmed by the mouse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 acts as itself in all apps, except the ones with their own action.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is handled by the mouse again. Confirmed by the mouse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1–%2 in steps of %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pointer sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Written to the mouse with HID++ Adjustable DPI (0x2201). Values outside the range the mouse reports are rejected.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logitech software (Logi Options+) is running and may overwrite this setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading sensitivity…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This device does not offer sensitivity (DPI) settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set sensitivity to %1 DPI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The mouse reports %1 DPI.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore default (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device equalizer: processed inside the headphones, independent of macOS audio.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply custom curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applying a curve switches the headphones to the Custom preset.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading equalizer…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equalizer preset %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom equalizer curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read equalizer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Bass</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clicks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 also changes scrolling. With two apps doing it the wheel behaves oddly: keep only one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mouse scrolling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applies to every mouse wheel on this Mac. Trackpads and the Magic Mouse are not changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changing scrolling needs the Accessibility permission. The wheel works as before until it is granted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smooth scrolling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each wheel click glides instead of jumping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slower</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Distance of each wheel click. 1× is the usual distance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wheel direction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If Zorvane quits or stops responding, scrolling goes back to normal at once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off: the wheel works exactly as macOS sets it. Turn it on to choose smooth scrolling, speed and direction for the mouse only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applied inside the headphones.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading noise control…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ambient level</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus on voice</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pauses playback and lets ambient sound in when you start talking.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read noise control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read Speak-to-Chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try it here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB receiver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Webcam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headphones and earbuds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mice and trackpads</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device picture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>just now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 years ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 months ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>last week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 weeks ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 days ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 hour ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 hours ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 minute ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 minutes ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 second ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 seconds ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On the headphone jack. The cable carries only sound: battery, noise control and the headphones&apos; own equalizer need Bluetooth. The system equalizer works on the cable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensitivity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane: low battery, %1 at %2%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane: low battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane: lowest battery %1 at %2%</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headphone jack · audio only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needs permission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ambient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look for devices again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connected devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your mouse, keyboard and headphones in one place: battery, sensitivity, buttons, noise control and an equalizer for the whole Mac. No vendor apps needed for the devices Zorvane supports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery of every device, read from the device itself when possible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mouse buttons, gestures and sensitivity. Whatever is saved in the mouse is confirmed by reading it back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noise control and equalizer for headphones, plus a system equalizer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing is sent to a device Zorvane cannot identify. No account, no internet connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The next steps take about a minute.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What this Mac reports right now. Supported devices stay listed while they are off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“Identified only” means Zorvane shows what macOS reports but does not know the device&apos;s own protocol yet, so it sends nothing to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing yet. Connect a mouse, keyboard or headphones by cable, receiver or Bluetooth; they appear here by themselves.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configurable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identified only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A few things that help day to day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The icon in the menu bar shows battery and noise control without opening the window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click a device card to change its settings. Buttons, gestures and sensitivity are under its sections.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings (⌘,) has the language, permissions and an activity log you can copy when asking for help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keeps battery alerts and mouse buttons working after you restart the Mac.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When needed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit &amp; Reopen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Audio Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To change settings of mice and keyboards (for example Logitech). Only the device&apos;s settings channel is read, never what you type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To talk to Bluetooth headphones (for example Sony).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only for Mac actions on mouse buttons (switching desktops, screenshots, shortcuts).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only for the system equalizer. macOS asks the first time you turn it on; the audio is processed live and never saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Things that can get in the way</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other apps and macOS settings that fight over the same buttons or audio. Zorvane never changes them for you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing in the way on this Mac.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Step %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logi Options+ is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It takes over mouse buttons and can undo changes made here. Quit it (and remove it from the login items) if you manage the mouse with Zorvane.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS uses mouse buttons for Mission Control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” already processes the system audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another equalizer app is the current output. Choose your headphones or speakers as the output to use Zorvane&apos;s equalizer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start using Zorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Headphones on the jack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The cable carries only sound, so the model cannot be detected. Tell Zorvane which headphones these are.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery is read over Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No battery reading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not talk to the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Controls need Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected · no controls yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No devices yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Looking for devices…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The local database could not be opened. Known devices and battery history will not be saved this session.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect a mouse, keyboard or headphones by cable, receiver or Bluetooth. Paired Bluetooth devices appear even when they are off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other devices macOS reports</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phones, receivers and devices Zorvane cannot configure. Only what macOS reports is shown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the device page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change headphones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which headphones?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not these headphones</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow Input Monitoring to control %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS only lets apps open the settings channel of mice and keyboards with this permission. Zorvane does not record keystrokes or pointer movement.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow Bluetooth to control %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed to open the control channel of Bluetooth headphones and mice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect it to this Mac to change its settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask macOS again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applied to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete “%1”?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No profiles yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A profile stores settings of several devices (sensitivity, noise control, equalizer) and applies them together, by hand or when a device connects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Property lists (*.plist)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What happened, and what did you expect?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What would you like Zorvane to do?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What do you think of Zorvane?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of 5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System equalizer not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equalizer off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equalizer preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The equalizer is off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equalizer on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No headphones with noise control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect them and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device not available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It was forgotten or is no longer reported by macOS.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Feedback…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support Zorvane on Ko-fi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application&apos;s location cannot be started at login: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not remove %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No notification server is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: low battery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery at %1. %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone muted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This microphone has no mute control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No microphone connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available when running the bundled app.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not registered as a login item.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane opens when you log in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown login item state.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On %1 · waiting for audio. If the desktop is asking to allow audio capture, allow it; nothing changes until then.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound server is not letting Zorvane capture system audio. Allow it in the desktop&apos;s privacy settings or the sound server&apos;s access rules (audio capture only). Your audio plays normally meanwhile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This backup turns off both the menu-bar item and the taskbar entry, which would leave no way to open Zorvane. Nothing was changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln supported values</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Only the mouse wheel changes. The trackpad keeps the direction set in the desktop&apos;s settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After installing the udev rule, it takes effect when the app reopens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These buttons trigger Mission Control shortcuts before any app sees them: %1. Take them off the shortcuts in the desktop&apos;s keyboard settings if you want them back.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Keyboard Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install Zorvane&apos;s udev rule for device access (70-zorvane.rules).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If an older 70-zorvane.rules is in /etc/udev/rules.d, it belongs to an earlier version: remove it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install this copy&apos;s rule (Show in File Manager points to it), reconnect, then use Quit &amp; Reopen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect the device, then use Quit &amp; Reopen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Linux does not ask for this. The Bluetooth settings are open: switch it on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login item not found. Install the app with make install and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS uses %1 for a Mission Control shortcut, so it opens Mission Control instead. In the desktop&apos;s keyboard settings, take the mouse button off it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>macOS asks for each one separately. Allow only what you will use; you can change it any time in the desktop&apos;s settings and the udev rule.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::AppPicker</name>
    <message>
        <source>Open apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose another app…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::AppScopeBar</name>
    <message>
        <source>Add app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All apps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::BackupSection</name>
    <message>
        <source>Zorvane settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button choices, shortcuts and equalizer settings on this Mac are overwritten by the ones in the file. Profiles in the file (%1) are added: a profile that is already here is replaced by the file&apos;s copy, and the others stay.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applying one of them changes a device&apos;s settings and button assignments.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profiles added: %1. Replaced: %2. They are ready now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings restored and in use now. A new language, and button changes on devices connected now, take effect when Zorvane reopens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buttons, per-app actions, shortcuts, equalizer, appearance and profiles, in one file. Battery history stays on this Mac.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved to %1. Profiles included: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace the current settings?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n of them apply on connect: they change a device&apos;s settings and button assignments as soon as it connects.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::ButtonRow</name>
    <message>
        <source>Give back to the mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use ⌘[ and ⌘] instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Keyboard Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::ButtonsPanel</name>
    <message>
        <source>Buttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pick another mouse button&apos;s function (done inside the mouse, works without any app) or a Mac action such as switching desktops, a screenshot or a shortcut (needs Zorvane open). Choices are applied again whenever the mouse reconnects.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logi Options+ is open and may change these buttons back. Quit it (and remove it from the login items) to manage the buttons here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To perform Mac actions, macOS requires the Accessibility permission for Zorvane. Until then those buttons do nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Allow</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading buttons…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Technical details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choices here apply only while %1 is in front. Buttons left on “Same as all apps” keep the choice for all apps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HID++ 2.0 feature 0x1B04 (reprogrammable controls). A button can only take the function of buttons in the groups its mask allows.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::ButtonsPerAppSample</name>
    <message>
        <source>Choices here apply only while %1 is in front. Buttons left on “Same as all apps” keep the choice for all apps.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::DeviceManager</name>
    <message>
        <source>%1 handled by Zorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 handed back to the mouse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This button does another button&apos;s function inside the mouse. Set it back to its own function before giving it per-app actions.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: default function</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read buttons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::DeviceSettings</name>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect to devices automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane opens a session as soon as a supported device appears. It never asks for permissions on its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check battery every</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low battery alerts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alert at or below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep battery history for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database unavailable: data is kept in memory only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n days</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>zor::DiagnosticsSettings</name>
    <message>
        <source>Activity in this session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections, settings changes and errors appear here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::DriverSettings</name>
    <message>
        <source>%1 · any compatible %2 device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validated: tested on real hardware. Experimental: built from documentation, not yet tested on this model. Identification only: recognised, nothing is sent to the device.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::FeedbackFormSection</name>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email for a reply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include technical details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What goes with it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent. Thank you!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open form in browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goes to the developer&apos;s Google form, only when you press Send. Only what is on this screen is sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too long: %1 of %2 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App and kernel versions, language and the kind of each device. No names, serial numbers or addresses.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::FeedbackTab</name>
    <message>
        <source>Support Zorvane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If Zorvane helps you, you can support its development with the amount you choose.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Donate on Ko-fi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens in your browser.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::GeneralSettings</name>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane changes language when it reopens.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reopen now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in menu bar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notice when a device connects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows its name and battery on screen for a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery next to the icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The lowest battery among connected devices. “≈” marks devices that only report steps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome guide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices, permissions and conflicts, step by step.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in taskbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off: Zorvane stays in the menu bar only and leaves the taskbar and Alt+Tab.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::LiveTestStrip</name>
    <message>
        <source>Test: press a button handled by Zorvane. What arrives from the mouse shows here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Button held: move the mouse for a gesture or release for a click</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: sent to macOS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: blocked, Accessibility permission missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::NewProfileSheet</name>
    <message>
        <source>New profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gaming</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Music</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Focus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stores the settings you capture from your devices.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suggestions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::PermissionRow</name>
    <message>
        <source>Allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open System Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::PermissionSettings</name>
    <message>
        <source>System audio recording is asked for only when you turn on the system equalizer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed to change settings of mice and keyboards (for example Logitech).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Needed for the control channel of Bluetooth headphones (for example Sony).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::ProfileDetail</name>
    <message>
        <source>Apply now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete profile…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stored settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capture current settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reads the settings from the device now and stores them in this profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply automatically when one of these devices connects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off by default. When several profiles target the same device, the most recently edited one wins.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not capture the settings of %1: %2 The stored settings are kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the profile: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Empty. Capture the current settings of a connected device below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found on this Mac yet: connect it here to apply these settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No connected device with configurable settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::ProfilesView</name>
    <message>
        <source>New profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profiles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the settings of several devices and apply them together.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not store the new profile: %1 It stays here until Zorvane quits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not delete “%1” from the stored profiles: %2 It comes back when Zorvane starts again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::RootView</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Donate on Ko-fi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Support Zorvane on Ko-fi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rescan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Look for devices again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::SettingsWindow</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drivers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diagnostics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zorvane Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::ShortcutRecorder</name>
    <message>
        <source>Press the shortcut now (Esc cancels)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::ShortcutSettings</name>
    <message>
        <source>Another app already uses this shortcut. Choose another one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use ⌘, ⌃ or ⌥ (or a function key), so typing is never taken over.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These shortcuts work in any app while Zorvane is open, and also as mouse button actions (Buttons › Zorvane). A notice on screen confirms what happened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record shortcut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove shortcut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::StarRating</name>
    <message>
        <source>Rating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of 5</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>zor::Stepper</name>
    <message>
        <source>Decrease</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>

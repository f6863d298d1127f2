-- Read after the packaged 50-*-config files and before 90-enable-all, which starts the monitors.
-- Nor at its Bluetooth devices.
bluez_monitor.enabled = false

-- Read after the packaged 50-*-config files and before 90-enable-all, which starts the monitors.
-- The private session has no hardware: never look at the machine's sound cards or cameras.
alsa_monitor.enabled = false
v4l2_monitor.enabled = false
libcamera_monitor.enabled = false

/*
 * Looks the setting's schema and key up before reading the value, and answers false at the first
 * step that finds nothing.
 */
#include "ZorConnectivity/Input/Linux/DesktopScrollSetting.h"

// GLib's headers use `signals` as a name; nothing of Qt is included here.
#include <gio/gio.h>

namespace zor::linuxinput {

bool desktopScrollsMiceNaturally() {
  static constexpr const char* schemaID = "org.gnome.desktop.peripherals.mouse";
  static constexpr const char* key = "natural-scroll";
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaID, TRUE);
  if (!schema) return false;
  const bool hasKey = g_settings_schema_has_key(schema, key);
  g_settings_schema_unref(schema);
  if (!hasKey) return false;
  // GLib ends the process when g_settings_new() gets a schema that is not installed or a key is
  // read that its schema lacks, so both checks above must come first.
  GSettings* settings = g_settings_new(schemaID);
  const bool natural = g_settings_get_boolean(settings, key);
  g_object_unref(settings);
  return natural;
}

}  // namespace zor::linuxinput

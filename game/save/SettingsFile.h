// SettingsFile.h -- the player's choices kept in settings.ini under the user's configuration folder.
#pragma once

#include <string>

#include "Settings.h"

// "$XDG_CONFIG_HOME/quillmoor/settings.ini", or "~/.config/quillmoor/settings.ini" when that is unset
// or not absolute. Empty when neither XDG_CONFIG_HOME nor HOME gives a folder.
std::string SettingsPath();

// Parses the text of a settings file into *out, starting from the defaults. An unknown key or a bad
// value is skipped with one line through report; the rest still counts. A text that is not a
// settings file at all (binary data, lines without '=') gives one line and leaves the defaults.
// report may be null; `name` is the file name used in the lines.
void SettingsParse(const std::string& text, const char* name, Settings* out,
                   void (*report)(const std::string& line));

// The file text for s: one "key=value" line per setting.
std::string SettingsFormat(const Settings& s);

// Off until the game starts (tests change settings without touching the player's file); then every
// SettingsChanged() saves.
extern bool gSettingsSaveOnChange;
void SettingsChanged();

// gSettings from SettingsPath(): a missing file gives the defaults silently; an unreadable or broken
// one gives one line on standard error and the defaults.
void SettingsLoad();
void SettingsLoadFromPath(const std::string& path);

// Writes gSettings through a temporary file ("settings.ini.XXXXXX") renamed over the old one, making the
// folders it needs. A good save removes the temporaries earlier saves left when killed (plain files of
// exactly that name). On failure prints one line with the system's reason and returns false; the old file
// stays as it was. Messages and parse reports print names and fields through ZKFilePrintable.
bool SettingsSave();
bool SettingsSaveToPath(const std::string& path);

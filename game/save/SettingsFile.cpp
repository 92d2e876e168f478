// SettingsFile.cpp -- reading and writing settings.ini, one "key=value" line per choice.
#include "SettingsFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "zorvik/ZKFile.h"

// Turns the text of settings.ini into gSettings and back. Loading starts from the defaults, reads
// the file under a size limit and passes its text to SettingsParse, which fills a local Settings
// through a table tying each key name to a field, then checks the bindings before handing the
// result out. Saving formats gSettings, writes it to a temporary in the target's folder, syncs it
// and renames it over the old file. The key table and SettingsFormat must agree on names and value
// words, or a saved file does not load back in full. SettingsChanged saves only while this flag is
// set.
bool gSettingsSaveOnChange = false;

namespace {

// Anything larger is not a settings file of ours.
constexpr size_t kMaxFileSize = 64 * 1024;

// The kind decides both which texts ParseValue accepts and which type it writes through
// Key::field: int for Volume, Monitor, Size and PadBind, unsigned char for KeyBind, bool for Bool,
// Display and Picture.
enum class Kind { Volume, Bool, Display, Picture, Monitor, Size, KeyBind, PadBind };

struct Key {
    const char* name;
    Kind kind;
    // Untyped, so the compiler cannot catch a kind that does not fit the field; a wrong pair in
    // KeysOf would write the wrong number of bytes into Settings.
    void* field;
};

// Eleven single settings, then one entry per key action and one per pad action. A new single
// setting raises the 11 here and the starting n in KeysOf together.
constexpr size_t kKeyCount = 11 + KEY_ACTION_COUNT + PAD_ACTION_COUNT;

// Fills the whole table with pointers into *s, so the table is usable only while that Settings
// stays in place. Slots 0 to 10 are set by number; the bindings follow from slot 11, keys before
// pad buttons.
void KeysOf(Settings* s, Key (&keys)[kKeyCount]) {
    size_t n = 11;
    keys[10] = {"rumble", Kind::Bool, &s->rumble};
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) keys[n++] = {KeyActionSettingsKey(a), Kind::KeyBind, &s->keys[a]};
    for (int a = 0; a < PAD_ACTION_COUNT; ++a) keys[n++] = {PadActionSettingsKey(a), Kind::PadBind, &s->padButtons[a]};
    keys[0] = {"music_volume", Kind::Volume, &s->musicVolume};
    keys[1] = {"effects_volume", Kind::Volume, &s->effectsVolume};
    keys[2] = {"muted", Kind::Bool, &s->muted};
    keys[3] = {"display", Kind::Display, &s->fullscreen};
    keys[4] = {"monitor", Kind::Monitor, &s->monitor};
    keys[5] = {"picture", Kind::Picture, &s->keepAspect};
    keys[6] = {"pause_on_focus_loss", Kind::Bool, &s->pauseOnFocusLoss};
    keys[7] = {"keep_replays", Kind::Bool, &s->keepReplays};
    keys[8] = {"window_width", Kind::Size, &s->windowWidth};
    keys[9] = {"window_height", Kind::Size, &s->windowHeight};
}

// Carriage returns count as blanks, so a file with CRLF line ends parses the same as one with
// plain newlines. A text of blanks only gives an empty string, as b then meets e.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

// A whole decimal number with no sign or other characters.
bool ParseInt(const std::string& v, int lo, int hi, int* out) {
    // Six digits reach at most 999999, so n cannot overflow below. Leading zeros count toward the
    // length: "000050" is 50, while "0000050" is refused.
    if (v.empty() || v.size() > 6) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    // *out is written only after this check, so a refused value leaves the caller's field as it
    // was.
    if (n < lo || n > hi) return false;
    *out = n;
    return true;
}

// Writes the field only when the whole value is good. On false the field keeps its default, or the
// value an earlier line with the same key gave it.
bool ParseValue(const Key& key, const std::string& v) {
    switch (key.kind) {
        case Kind::Volume: {
            int n = 0;
            // Besides the range, a volume must be a whole multiple of kVolumeStep; one between two
            // steps is refused, not rounded.
            if (!ParseInt(v, 0, 100, &n) || n % kVolumeStep != 0) return false;
            *static_cast<int*>(key.field) = n;
            return true;
        }
        case Kind::Monitor: return ParseInt(v, 0, 63, static_cast<int*>(key.field));
        case Kind::Size: return ParseInt(v, 160, 16384, static_cast<int*>(key.field));
        case Kind::KeyBind: {
            const unsigned char vk = KeyOfName(v);
            // KeyOfName giving 0 counts as an unknown name. 0x1B passes here for every action
            // although KeyBindable may refuse it; SettingsParse then keeps it only where it is the
            // action's default.
            if (vk == 0 || (!KeyBindable(vk) && vk != 0x1B)) return false;
            *static_cast<unsigned char*>(key.field) = vk;
            return true;
        }
        case Kind::PadBind: {
            const int button = PadButtonOfName(v);
            if (button < 0) return false;
            *static_cast<int*>(key.field) = button;
            return true;
        }
        case Kind::Bool:
        case Kind::Display:
        case Kind::Picture: {
            // Three kinds share one bool parser and differ only in their two words. The match is
            // exact, so "True" or "1" is a bad value. SettingsFormat must write these same words.
            const char* yes = key.kind == Kind::Bool ? "true" : key.kind == Kind::Display ? "fullscreen" : "keep";
            const char* no = key.kind == Kind::Bool ? "false" : key.kind == Kind::Display ? "window" : "stretch";
            if (v == yes) *static_cast<bool*>(key.field) = true;
            else if (v == no) *static_cast<bool*>(key.field) = false;
            else return false;
            return true;
        }
    }
    return false;
}

// Has the signature of SettingsParse's report parameter, so that loading can pass it as the
// callback.
void PrintLine(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The folder part of a path ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // The slash is the root itself here; cutting before it would give an empty folder.
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p, for the user's own folders (mode 0700 as the base-directory rules ask for new ones). On
// failure *why names the folder that could not be made and the reason, taken at the failing call.
bool MakeFolders(const std::string& folder, std::string* why) {
    // Ends the recursion: FolderOf shortens the path at each step until it reaches "/" or ".".
    if (folder.empty() || folder == "." || folder == "/") return true;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        *why = folder + " is not a folder";
        return false;
    }
    // Parents come first, since mkdir makes only the last part. With just "/a" present, "/a/b/c"
    // makes "/a/b" and then "/a/b/c".
    if (!MakeFolders(FolderOf(folder), why)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    // Kept before the stat below, which may overwrite errno.
    const int err = errno;
    // Another process may have made the folder between the first stat and mkdir; that still counts
    // as success.
    if (err == EEXIST && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return true;
    *why = folder + ": " + std::strerror(err);
    return false;
}

// mkstemp's six letters or digits after "settings.ini.".
constexpr size_t kTempSuffixLength = 6;

bool IsTempSuffix(const std::string& suffix) {
    if (suffix.size() != kTempSuffixLength) return false;
    for (const char c : suffix) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

// Temporaries of saves a kill cut short. Only plain files by exactly that name: a link or folder by such
// a name was not made by a save, and unlinkat never follows a link.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const std::string prefix = name + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string found = entry->d_name;
        // The length is compared first, so that the substr below starts inside the name and leaves
        // exactly six characters. For "settings.ini" the prefix has 13 characters, so only names
        // of 19 go further.
        if (found.size() != prefix.size() + kTempSuffixLength || found.compare(0, prefix.size(), prefix) != 0 ||
            !IsTempSuffix(found.substr(prefix.size()))) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), found.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(dir), found.c_str(), 0);
        }
    }
    ::closedir(dir);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write may take only part of the data: if 700 bytes are asked for and 512 taken, the loop goes on
// with the other 188. An interrupted call is repeated; a result of zero counts as failure, which
// keeps the loop from spinning without progress.
bool WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

// Relative values are passed over, so the file's place does not depend on the working directory.
// Callers take the empty result as it is: loading then keeps the defaults, and saving prints a
// line and fails.
std::string SettingsPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] != '/') return "";
        base = std::string(home) + "/.config";
    }
    return base + "/quillmoor/settings.ini";
}

void SettingsParse(const std::string& text, const char* name, Settings* out,
                   void (*report)(const std::string& line)) {
    // Parsing fills this local copy, so *out is assigned once on each way out and never holds a
    // half-read file.
    Settings parsed;
    const std::string file = ZKFilePrintable(name ? name : "settings.ini");
    auto say = [&](const std::string& line) {
        if (report) report(file + ": " + line);
    };
    if (text.size() > kMaxFileSize || text.find('\0') != std::string::npos) {
        say("not a settings file; using the defaults");
        *out = Settings();
        return;
    }
    Key keys[kKeyCount];
    KeysOf(&parsed, keys);
    // First pass: the shape. One line that is neither a setting, a comment nor a section means the
    // file is something else, and no part of it is trusted.
    size_t pos = 0;
    int lineNo = 0;
    bool broken = false;
    // The <= gives an empty text, or the end after a last newline, one more pass with an empty
    // line, which is skipped. Then pos becomes size + 1 and the loop ends.
    while (pos <= text.size() && !broken) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            broken = true;
            break;
        }
        const std::string keyName = Trim(line.substr(0, eq));
        // Only the first '=' splits the line, so any later one belongs to the value.
        const std::string value = Trim(line.substr(eq + 1));
        const Key* key = nullptr;
        for (const Key& k : keys) {
            if (keyName == k.name) key = &k;
        }
        if (key == nullptr) {
            say("line " + std::to_string(lineNo) + ": unknown setting \"" + ZKFilePrintable(keyName) + "\" ignored");
        } else if (!ParseValue(*key, value)) {
            // keyName goes out as it is because it has matched a name in the table; the value is
            // the file's own text and is made printable.
            say("line " + std::to_string(lineNo) + ": bad value \"" + ZKFilePrintable(value) + "\" for " + keyName +
                " ignored");
        }
    }
    if (broken) {
        say("not a settings file; using the defaults");
        *out = Settings();
        return;
    }
    // Keys bound twice (a hand-edited file) would leave an action unreachable: those fall back whole.
    Settings defaults;
    bool keysGood = true, padGood = true;
    // Runs before the search for duplicates, because a default put back here may clash with a key
    // the file gave to another action.
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        // Escape is only the pause's own key.
        if (!KeyBindable(parsed.keys[a]) && parsed.keys[a] != defaults.keys[a]) {
            say(std::string(KeyActionSettingsKey(a)) + ": " + KeyName(parsed.keys[a]) + " keeps its own work; using " +
                KeyName(defaults.keys[a]));
            parsed.keys[a] = defaults.keys[a];
        }
    }
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) {
        for (int b = a + 1; b < KEY_ACTION_COUNT; ++b) keysGood &= parsed.keys[a] != parsed.keys[b];
    }
    for (int a = 0; a < PAD_ACTION_COUNT; ++a) {
        for (int b = a + 1; b < PAD_ACTION_COUNT; ++b) padGood &= parsed.padButtons[a] != parsed.padButtons[b];
    }
    if (!keysGood) {
        say("a key is bound to two actions; using the default keys");
        // The whole set is replaced, since resetting just one of the two actions could clash with
        // a third binding.
        std::memcpy(parsed.keys, defaults.keys, sizeof(parsed.keys));
    }
    if (!padGood) {
        say("a pad button is bound to two actions; using the default buttons");
        std::memcpy(parsed.padButtons, defaults.padButtons, sizeof(parsed.padButtons));
    }
    *out = parsed;
}

// The first line starts with '#', which SettingsParse skips. A save writes only this text, so
// comments added by hand do not survive it.
std::string SettingsFormat(const Settings& s) {
    std::string text = "# Quillmoor settings; the game rewrites this file when a setting changes.\n";
    text += "music_volume=" + std::to_string(s.musicVolume) + "\n";
    text += "effects_volume=" + std::to_string(s.effectsVolume) + "\n";
    text += std::string("muted=") + (s.muted ? "true" : "false") + "\n";
    text += std::string("display=") + (s.fullscreen ? "fullscreen" : "window") + "\n";
    text += "monitor=" + std::to_string(s.monitor) + "\n";
    text += std::string("picture=") + (s.keepAspect ? "keep" : "stretch") + "\n";
    text += std::string("pause_on_focus_loss=") + (s.pauseOnFocusLoss ? "true" : "false") + "\n";
    text += std::string("keep_replays=") + (s.keepReplays ? "true" : "false") + "\n";
    text += "window_width=" + std::to_string(s.windowWidth) + "\n";
    text += "window_height=" + std::to_string(s.windowHeight) + "\n";
    text += std::string("rumble=") + (s.rumble ? "true" : "false") + "\n";
    for (int a = 0; a < KEY_ACTION_COUNT; ++a) text += std::string(KeyActionSettingsKey(a)) + "=" + KeyName(s.keys[a]) + "\n";
    for (int a = 0; a < PAD_ACTION_COUNT; ++a) {
        text += std::string(PadActionSettingsKey(a)) + "=" + PadButtonName(s.padButtons[a]) + "\n";
    }
    return text;
}

void SettingsLoadFromPath(const std::string& path) {
    // Comes before every early return, so a missing or unreadable file leaves the defaults, not
    // the values held before.
    gSettings = Settings();
    // No file yet: the defaults, silently.
    if (path.empty() || !ZKFileStampOf(path.c_str()).exists) return;
    std::vector<unsigned char> bytes;
    std::string reason;
    if (!ZKFileRead(path.c_str(), kMaxFileSize, bytes, reason)) {
        std::fprintf(stderr, "%s: cannot be read (%s); using the defaults\n", ZKFilePrintable(path).c_str(),
                     ZKFilePrintable(reason).c_str());
        return;
    }
    SettingsParse(std::string(bytes.begin(), bytes.end()), path.c_str(), &gSettings, PrintLine);
}

void SettingsLoad() { SettingsLoadFromPath(SettingsPath()); }

bool SettingsSaveToPath(const std::string& path) {
    if (path.empty()) {
        std::fprintf(stderr, "settings: no HOME or XDG_CONFIG_HOME; settings are not saved\n");
        return false;
    }
    const std::string folder = FolderOf(path);
    std::string why;
    if (!MakeFolders(folder, &why)) {
        std::fprintf(stderr, "%s: cannot make the folder (%s); settings are not saved\n", ZKFilePrintable(folder).c_str(),
                     ZKFilePrintable(why).c_str());
        return false;
    }
    // A unique temporary name in the same folder, so the rename is atomic and two writers never share it.
    std::string temp = path + ".XXXXXX";
    // mkstemp replaces the six X's in place, so temp holds the real name afterwards for the rename
    // or the unlink.
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0) {
        const int err = errno;
        std::fprintf(stderr, "%s: cannot be written (%s); settings are not saved\n", ZKFilePrintable(path).c_str(),
                     std::strerror(err));
        return false;
    }
    ::fchmod(fd, 0644);
    int err = 0;
    if (!WriteAll(fd, SettingsFormat(gSettings))) {
        // A write that returns zero sets no errno, so EIO stands in when there is no reason to
        // report.
        err = errno != 0 ? errno : EIO;
    } else if (::fsync(fd) != 0) {
        err = errno;
    }
    // close can report a late write error, but it must not hide an earlier one. The rename goes
    // ahead only if everything before it succeeded.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        std::fprintf(stderr, "%s: cannot be written (%s); settings are not saved\n", ZKFilePrintable(path).c_str(),
                     std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    // By now this save's own temporary has taken the final name, so the sweep cannot match it.
    RemoveLeftovers(folder, FileNameOf(path));
    return true;
}

bool SettingsSave() { return SettingsSaveToPath(SettingsPath()); }

// The result is dropped: a failed save has already printed its line, and the new choice stays in
// gSettings.
void SettingsChanged() {
    if (gSettingsSaveOnChange) SettingsSave();
}

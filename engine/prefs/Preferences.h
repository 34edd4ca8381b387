#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Persistent integer values under text keys. Reads are in-memory lookups that allocate
/// nothing; writes update memory at once and reach the SQLite file in one transaction per
/// save(). A row that is not a 32-bit integer is skipped; a damaged file is set aside under
/// a new name after the rows it still yields are salvaged into a fresh one. Main thread only.
class Preferences {
public:
    /// In memory only until open().
    Preferences();
    /// Saves pending writes when a file is open.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// Loads every key from `file` (created if missing, parent folders too). A row whose
    /// value is not a 32-bit integer is left out with one error line naming its key. A file
    /// that is not a valid store is renamed aside with its -wal/-shm, the rows it still
    /// yields go into a fresh file, and one error line names both paths and the count.
    /// Returns false when the file had to be set aside or no file could be opened (the
    /// store then stays memory-only). Writes made before the call stay pending and win.
    bool open(const std::filesystem::path& file);

    /// 0 when the key was never stored.
    int getInt(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue) const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);

    /// Writes every pending key in one transaction, waiting up to the busy timeout for
    /// another writer's lock. True when nothing is pending afterwards. On failure the values
    /// stay pending for the next save; the first failure of a run of them logs one error
    /// line. A connection that can no longer write is reopened at the next save.
    bool save();
    /// How long a save waits for another writer's lock.
    void setBusyTimeout(int milliseconds);
    std::size_t pendingWrites() const { return pending_; }
    /// The open file; empty while memory-only.
    const std::filesystem::path& path() const { return path_; }

    /// DM_PREFS_PATH when set, else "drive-missions/prefs.sqlite" in $XDG_DATA_HOME or
    /// ~/.local/share.
    static std::filesystem::path defaultPath();

private:
    struct Entry {
        int value = 0;
        bool dirty = false;
    };
    // Transparent so a string_view lookup needs no temporary string. Deliberately not
    // noexcept: the standard table then caches hash codes and never rehashes a stored key
    // while walking a bucket.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Damaged, Unavailable };
    /// On Damaged, `salvaged` holds the rows a plain read still yielded.
    OpenResult openDatabase(const std::filesystem::path& file, std::string& reason,
                            EntryMap& salvaged);
    bool reconnect();
    void closeDatabase();
    bool setAside(const std::filesystem::path& file, std::filesystem::path& aside);

    EntryMap entries_;
    std::size_t pending_ = 0;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int busyTimeoutMs_ = 2000;
    bool failing_ = false;  // the last save failed; its error line is out
};

}  // namespace engine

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
/// save(). A corrupt file is set aside under a new name and the store starts empty.
/// Main thread only.
class Preferences {
public:
    /// In memory only until open().
    Preferences();
    /// Saves pending writes when a file is open.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// Loads every key from `file` (created if missing, parent folders too). A file that is
    /// not a valid store is renamed aside with its -wal/-shm, one error line names both
    /// paths, and a fresh file is used. Returns false when the file had to be set aside or
    /// no file could be opened (the store then stays memory-only). Writes made before the
    /// call stay pending and go to the new file.
    bool open(const std::filesystem::path& file);

    /// 0 when the key was never stored.
    int getInt(std::string_view key) const;
    int getInt(std::string_view key, int defaultValue) const;
    bool hasKey(std::string_view key) const;
    void setInt(std::string_view key, int value);

    /// Writes every pending key in one transaction. True when nothing is pending afterwards;
    /// on failure one error line is logged and the values stay pending.
    bool save();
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
    OpenResult openDatabase(const std::filesystem::path& file, std::string& reason);
    void closeDatabase();
    bool setAside(const std::filesystem::path& file, std::filesystem::path& aside);

    EntryMap entries_;
    std::size_t pending_ = 0;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine

#include "engine/prefs/Preferences.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
    "STRICT, WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kSelectAllBackwards = "SELECT key, value FROM prefs ORDER BY key DESC";

// Content faults mean the file is not a store we can trust; anything else (busy, I/O,
// permissions, full disk) is about access, and the file must be left where it is.
bool isContentFault(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // schema that does not match ours
        case SQLITE_FORMAT:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_CONSTRAINT:
        case SQLITE_SCHEMA:
            return true;
        default:
            return false;
    }
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Finalizes on scope exit so every early return releases the statement.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Why a row cannot be read as one of our values, or nothing when it can.
const char* rowFault(sqlite3_stmt* select) {
    // A table made elsewhere may lack STRICT typing; accept only what we write.
    if (sqlite3_column_type(select, 0) != SQLITE_TEXT) return "its key is not text";
    switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER:
            break;
        case SQLITE_NULL:
            return "it has no value";
        default:
            return "its value is not an integer";
    }
    const sqlite3_int64 value = sqlite3_column_int64(select, 1);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return "its value is not a 32-bit integer";
    return nullptr;
}

}  // namespace

Preferences::Preferences() = default;

Preferences::~Preferences() {
    // The last save point: whatever still fails now is lost, and the player should hear of it.
    if (!path_.empty() && pending_ > 0 && !save())
        Log::error("Preferences: {} values could not be saved to {} before closing; they are lost",
                   pending_, path_.string());
    closeDatabase();
}

void Preferences::setBusyTimeout(int milliseconds) {
    busyTimeoutMs_ = milliseconds;
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

bool Preferences::open(const fs::path& file) {
    if (!path_.empty()) {
        save();
        closeDatabase();
    }
    path_.clear();
    failing_ = false;
    // Values read from a previous file belong to it; pending writes carry over.
    std::erase_if(entries_, [](const auto& item) { return !item.second.dirty; });

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::error("Preferences: cannot create folder {} ({}); keeping preferences in memory only",
                   file.parent_path().string(), ec.message());
        return false;
    }

    std::string reason;
    EntryMap salvaged;
    OpenResult result = openDatabase(file, reason, salvaged);
    if (result == OpenResult::Ok) {
        path_ = file;
        return true;
    }
    if (result == OpenResult::Unavailable) {
        Log::error("Preferences: cannot open {} ({}); keeping preferences in memory only",
                   file.string(), reason);
        return false;
    }

    // What the damaged file still held is better than the defaults.
    fs::path aside;
    if (!setAside(file, aside)) {
        Log::error(
            "Preferences: {} is unreadable ({}) and could not be moved aside; keeping the {} "
            "values it still yields in memory only",
            file.string(), reason, salvaged.size());
        for (auto& [key, entry] : salvaged) entries_.try_emplace(key, entry);
        return false;
    }
    Log::error(
        "Preferences: {} is unreadable ({}); moved it to {} and salvaged {} values into a "
        "fresh store",
        file.string(), reason, aside.string(), salvaged.size());
    std::string freshReason;
    EntryMap none;
    if (openDatabase(file, freshReason, none) != OpenResult::Ok) {
        Log::error("Preferences: cannot create {} ({}); keeping preferences in memory only",
                   file.string(), freshReason);
        for (auto& [key, entry] : salvaged) entries_.try_emplace(key, entry);
        return false;
    }
    path_ = file;
    for (auto& [key, entry] : salvaged)
        if (entries_.try_emplace(key, Entry{entry.value, true}).second) ++pending_;
    save();
    return false;
}

Preferences::OpenResult Preferences::openDatabase(const fs::path& file, std::string& reason,
                                                  EntryMap& salvaged) {
    // Keeps what a plain read of a damaged file still yields; bad rows are dropped quietly,
    // the caller's one line covers the file.
    auto salvage = [&] {
        // A scan stops at the first bad page; one from each end gets both sides of it.
        for (const char* sql : {kSelectAll, kSelectAllBackwards}) {
            Statement select;
            if (sqlite3_prepare_v2(db_, sql, -1, &select.stmt, nullptr) != SQLITE_OK) return;
            while (sqlite3_step(select.stmt) == SQLITE_ROW) {
                if (rowFault(select.stmt)) continue;
                const auto* keyText =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
                std::string key(keyText ? keyText : "",
                                static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)));
                salvaged.insert_or_assign(
                    std::move(key),
                    Entry{static_cast<int>(sqlite3_column_int64(select.stmt, 1)), false});
            }
        }
    };
    auto damaged = [&](std::string why) {
        reason = std::move(why);
        salvage();
        closeDatabase();
        return OpenResult::Damaged;
    };
    auto fail = [&](int rc) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (isContentFault(rc)) return damaged(std::move(why));
        reason = std::move(why);
        closeDatabase();
        return OpenResult::Unavailable;
    };

    int rc =
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A handle that failed to open says nothing about the content.
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        return OpenResult::Unavailable;
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // Until the file proves sound, closing must not checkpoint a -wal into it or delete
    // the -wal: both travel aside untouched.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The first statement is where a foreign or damaged file shows itself.
    if ((rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    // Per connection: one fsync per save keeps a committed batch across power loss.
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    {
        // The file is small; checking all of it now beats meeting a bad page mid-game.
        Statement check;
        if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.stmt, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
        rc = sqlite3_step(check.stmt);
        if (rc != SQLITE_ROW) return fail(rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (!verdict || std::string_view(verdict) != "ok")
            return damaged(verdict ? verdict : "integrity check failed");
    }
    if ((rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);
    // Also proves the table has a unique key column, which the upsert needs.
    if ((rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr)) !=
        SQLITE_OK)
        return fail(rc);

    EntryMap loaded;
    {
        Statement select;
        if ((rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &select.stmt, nullptr)) != SQLITE_OK)
            return fail(rc);
        while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
            const auto* keyText =
                reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
            std::string key(keyText ? keyText : "",
                            static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, 0)));
            // One bad row costs that row only; it stays in the file untouched.
            if (const char* fault = rowFault(select.stmt)) {
                Log::error("Preferences: skipping key '{}' in {}: {}", key, file.string(), fault);
                continue;
            }
            const sqlite3_int64 value = sqlite3_column_int64(select.stmt, 1);
            loaded.emplace(std::move(key), Entry{static_cast<int>(value), false});
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    for (auto& [key, entry] : loaded) entries_.try_emplace(key, entry);  // pending values win
    return OpenResult::Ok;
}

void Preferences::closeDatabase() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Preferences::setAside(const fs::path& file, fs::path& aside) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    static constexpr std::string_view kCompanions[] = {"-wal", "-shm"};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string suffix = attempt == 0 ? fmt::format(".unreadable-{}", stamp)
                                          : fmt::format(".unreadable-{}-{}", stamp, attempt);
        fs::path candidate = withSuffix(file, suffix);
        bool taken = pathExists(candidate);
        for (auto companion : kCompanions)
            taken = taken || pathExists(withSuffix(candidate, companion));
        if (taken) continue;

        std::error_code ec;
        fs::rename(file, candidate, ec);
        if (ec) return false;
        // The -wal travels with its file under the matching name, so the copy set aside can
        // still be opened whole. If one cannot move, undo all: a stale -wal beside the fresh
        // file would be replayed into it.
        for (std::size_t i = 0; i < std::size(kCompanions); ++i) {
            fs::path from = withSuffix(file, kCompanions[i]);
            if (!pathExists(from)) continue;
            fs::rename(from, withSuffix(candidate, kCompanions[i]), ec);
            if (ec) {
                std::error_code ignored;
                for (std::size_t j = 0; j < i; ++j)
                    fs::rename(withSuffix(candidate, kCompanions[j]),
                               withSuffix(file, kCompanions[j]), ignored);
                fs::rename(candidate, file, ignored);
                return false;
            }
        }
        aside = candidate;
        return true;
    }
    return false;
}

int Preferences::getInt(std::string_view key) const {
    return getInt(key, 0);
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second.value;
}

bool Preferences::hasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

void Preferences::setInt(std::string_view key, int value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        entries_.emplace(std::string(key), Entry{value, true});
        ++pending_;
        return;
    }
    Entry& entry = it->second;
    // Same value as stored: nothing to write (the game sets some keys every frame).
    if (entry.value == value) return;
    entry.value = value;
    if (!entry.dirty) {
        entry.dirty = true;
        ++pending_;
    }
}

bool Preferences::reconnect() {
    std::string reason;
    EntryMap ignored;
    // A damaged file found now is left alone until the next open sets it aside.
    if (openDatabase(path_, reason, ignored) != OpenResult::Ok) return false;
    // The file may not be the one the values came from (moved, replaced): write them all.
    for (auto& item : entries_) item.second.dirty = true;
    pending_ = entries_.size();
    return true;
}

bool Preferences::save() {
    if (pending_ == 0) return true;
    if (path_.empty()) return false;  // memory-only: open() already said why

    auto fail = [&](std::string_view step, std::string message, int rc) {
        if (db_) {
            if (upsert_) sqlite3_reset(upsert_);
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            // A connection that cannot write (read-only when opened, file moved) never will:
            // the next save point opens the file again.
            if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_IOERR ||
                (rc & 0xff) == SQLITE_CANTOPEN)
                closeDatabase();
        }
        if (!failing_)
            Log::error(
                "Preferences: could not save {} values to {} ({}: {}); keeping them in memory "
                "and trying again at the next save",
                pending_, path_.string(), step, message);
        failing_ = true;
        return false;
    };

    if (!db_ && !reconnect()) return fail("open", "the file cannot be opened", SQLITE_CANTOPEN);
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail("begin", sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
    for (const auto& [key, entry] : entries_) {
        if (!entry.dirty) continue;
        // The key's bytes outlive the step, so SQLite need not copy them.
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, entry.value);
        if (sqlite3_step(upsert_) != SQLITE_DONE)
            return fail("write", sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));
        sqlite3_reset(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("commit", sqlite3_errmsg(db_), sqlite3_extended_errcode(db_));

    for (auto& item : entries_) item.second.dirty = false;
    pending_ = 0;
    if (failing_) Log::info("Preferences: saved to {} again", path_.string());
    failing_ = false;
    return true;
}

fs::path Preferences::defaultPath() {
    if (const char* custom = std::getenv("DM_PREFS_PATH"); custom && *custom) return custom;
    const fs::path relative = fs::path("drive-missions") / "prefs.sqlite";
    // Relative XDG values are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / relative;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / relative;
    return relative;
}

}  // namespace engine

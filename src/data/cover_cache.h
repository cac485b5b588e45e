#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Rendered book covers, one PNG per file content, kept as <cache dir>/covers/<md5>.png so that a
// cover is rendered once and later starts only decode it.
//
// Expiry policy: an entry not used for 30 days is removed, and at most 1000 entries are kept
// (the least recently used go first). A hit marks the entry as used. prune() applies the policy;
// the program runs it once per start, off the UI thread. Safe to use from any thread.
class CoverCache {
public:
    static constexpr int kMaxAgeDays = 30;
    static constexpr int kMaxEntries = 1000;

    // The cache in `directory`; by default the "covers" folder in the user's cache location.
    explicit CoverCache(QString directory = defaultDirectory());
    static QString defaultDirectory();

    // The cached PNG file for a digest, if there is one.
    std::optional<QString> get(const QString& md5) const;
    // Stores PNG bytes under a digest, atomically. False when it could not be written.
    bool put(const QString& md5, const QByteArray& png) const;
    // Forgets the cover of a digest (nothing happens when there is none).
    void remove(const QString& md5) const;
    void prune() const;

    const QString& directory() const { return _directory; }

private:
    std::optional<QString> _fileFor(const QString& md5) const;

    QString _directory;
};

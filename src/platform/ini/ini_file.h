#pragma once

#include <vector>

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace platform::ini {

// A profile file in the classic layout: "[section]" lines and "key=value"
// lines below them. Section and key names compare without regard to case;
// the file keeps its order, its comment lines (";" or "#") and every section
// and key the program does not know. QSettings is not used because it reads
// "/" in a section name as a group separator.
//
// Reading never fails on content: lines that are neither a section, a key
// nor a comment are kept as they are. Values are trimmed and one pair of
// surrounding double quotes is removed.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }

    // Reads the file; false when it does not exist or cannot be read (the
    // object is then empty).
    bool load();
    // Replaces the contents by the text of a file.
    void parse(const QString& text);

    bool hasSection(const QString& section) const;
    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // True when some key named like a password ("...Password...",
    // "...Jelszo...") holds a value: such a file is saved for its owner only.
    bool holdsPassword() const;

    // Changes the key in place, or appends it to its section (the section is
    // appended to the file when missing).
    void setValue(const QString& section, const QString& key, const QString& value);
    void removeKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);
    // Empties the section but keeps its place in the file (created at the
    // end when missing), so that a section written anew the same way gives
    // the same file every time.
    void clearSection(const QString& section);

    QString toText() const;

    // Writes the whole file through a temporary file in the same folder that
    // then replaces it, so that a failed write leaves the old file. With
    // `privateFile` the file is readable by its owner only (0600), otherwise
    // 0644. The folder is created when missing. Throws std::runtime_error
    // naming the path on failure.
    void save(bool privateFile) const;
    void saveAs(const QString& path, bool privateFile) const;

private:
    struct Line {
        QString key;   // empty for a raw line
        QString value; // the value, or the raw text
        bool raw = false;
    };
    struct Section {
        QString name; // empty for the lines before the first section
        std::vector<Line> lines;
    };

    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;

    QString m_path;
    std::vector<Section> m_sections;
};

} // namespace platform::ini

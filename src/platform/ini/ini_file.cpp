/*
 * Keeps an INI text in memory as an ordered list of sections, each an ordered list of lines, so
 * that comments and order survive a load and a save. load() fills the list through parse();
 * lookups and edits by section name ignore case. Edits change memory alone until save() or
 * saveAs() writes the text from toText() to a temporary file and renames it over the target.
 */
#include "platform/ini/ini_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>

namespace platform::ini {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks outside the quotes go, blanks inside stay. The size check keeps a lone quote mark, which
// both starts and ends the text, as it is.
QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"')) v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

bool IniFile::load()
{
    // Cleared before the file is opened, so a false return leaves no sections from an earlier
    // load.
    m_sections.clear();
    QFile f(m_path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    parse(QString::fromUtf8(f.readAll()));
    return true;
}

void IniFile::parse(const QString& text)
{
    m_sections.clear();
    // A nameless section takes the lines that stand before the first header.
    m_sections.push_back(Section{});
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        // Raw lines are stored untrimmed, so a carriage return left here would be written back
        // with them.
        if (line.endsWith(u'\r')) line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty()) continue;
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            m_sections.push_back(Section{t.mid(1, t.size() - 2), {}});
            continue;
        }
        const qsizetype eq = t.indexOf(u'=');
        // An eq of -1 means no '=' and 0 means an empty key; such lines are kept whole as raw,
        // like comments.
        if (t.startsWith(u';') || t.startsWith(u'#') || eq <= 0) {
            m_sections.back().lines.push_back(Line{{}, line, true});
            continue;
        }
        // Only the first '=' splits: "a = b=c" has eq 2 and gives key "a" and value "b=c".
        m_sections.back().lines.push_back(Line{t.left(eq).trimmed(), unquote(t.mid(eq + 1)), false});
    }
    // Left in place, an empty nameless section would make toText() start with a blank line.
    if (m_sections.front().lines.empty()) m_sections.erase(m_sections.begin());
}

// The first section wins when a name occurs twice. Nameless sections are skipped, so an empty name
// finds nothing.
IniFile::Section* IniFile::findSection(const QString& name)
{
    for (auto& s : m_sections)
        if (!s.name.isEmpty() && sameName(s.name, name)) return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) != nullptr;
}

// Looks in every section, the nameless one too, for a non-empty value whose key merely contains
// one of the words: "DbPassword" counts.
bool IniFile::holdsPassword() const
{
    for (const auto& s : m_sections)
        for (const auto& l : s.lines)
            if (!l.raw && !l.value.isEmpty()
                && (l.key.contains(QLatin1String("password"), Qt::CaseInsensitive)
                    || l.key.contains(QLatin1String("jelszo"), Qt::CaseInsensitive)))
                return true;
    return false;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s) return false;
    for (const auto& l : s->lines)
        if (!l.raw && sameName(l.key, key)) return true;
    return false;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Section* s = findSection(section);
    if (!s) return defaultValue;
    for (const auto& l : s->lines)
        if (!l.raw && sameName(l.key, key)) return l.value;
    return defaultValue;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const auto& s : m_sections)
        if (!s.name.isEmpty()) out << s.name;
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const auto& l : s->lines)
            if (!l.raw) out << l.key;
    return out;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    Section* s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.back();
    }
    for (auto& l : s->lines) {
        if (!l.raw && sameName(l.key, key)) {
            l.value = value;
            return;
        }
    }
    // A value that would not survive reading (line breaks) is flattened.
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');
    s->lines.push_back(Line{key, v, false});
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s) return;
    // Removes every duplicate of the key in this section, otherwise value() would then find the
    // next one.
    std::erase_if(s->lines, [&](const Line& l) { return !l.raw && sameName(l.key, key); });
}

void IniFile::eraseSection(const QString& section)
{
    std::erase_if(m_sections, [&](const Section& s) { return !s.name.isEmpty() && sameName(s.name, section); });
}

// An existing section keeps its place but loses its comments along with its keys; a missing one is
// added empty.
void IniFile::clearSection(const QString& section)
{
    if (Section* s = findSection(section))
        s->lines.clear();
    else
        m_sections.push_back(Section{section, {}});
}

QString IniFile::toText() const
{
    QString out;
    bool first = true;
    for (const auto& s : m_sections) {
        // Blank lines were dropped in parsing; one is put between sections instead.
        if (!first) out += u'\n';
        first = false;
        if (!s.name.isEmpty()) out += u'[' + s.name + QStringLiteral("]\n");
        for (const auto& l : s.lines) {
            if (l.raw) {
                out += l.value + u'\n';
            } else {
                QString v = l.value;
                // setValue() stores a replacement for an existing key unflattened, so line breaks
                // are taken out here, or the rest would be read back as separate lines.
                v.replace(u'\r', u' ').replace(u'\n', u' ');
                out += l.key + u'=' + v + u'\n';
            }
        }
    }
    return out;
}

void IniFile::save(bool privateFile) const
{
    saveAs(m_path, privateFile);
}

void IniFile::saveAs(const QString& path, bool privateFile) const
{
    const QFileInfo info(path);
    const QString dir = info.absolutePath();
    auto fail = [&](const QString& why) {
        throw std::runtime_error(QStringLiteral("%1: %2").arg(path, why).toStdString());
    };
    if (!QDir().mkpath(dir)) fail(QStringLiteral("the folder cannot be created"));
    // QTemporaryFile creates the file readable by its owner only, so a
    // password never stands in a file others may read, not even briefly.
    QTemporaryFile tmp(dir + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open()) fail(tmp.errorString());
    const QByteArray bytes = toText().toUtf8();
    // Flushing here brings a full disk to light while the target is still untouched.
    if (tmp.write(bytes) != bytes.size() || !tmp.flush()) fail(tmp.errorString());
    const QFileDevice::Permissions perms = privateFile
        ? (QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        : (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Set before the rename, so the file has its final permissions from the moment it bears the
    // target name.
    if (!tmp.setPermissions(perms)) fail(tmp.errorString());
    tmp.close();
    const QByteArray from = QFile::encodeName(tmp.fileName());
    const QByteArray to = QFile::encodeName(info.absoluteFilePath());
    // The temporary file lies in the target's own folder because a rename cannot cross file
    // systems.
    if (std::rename(from.constData(), to.constData()) != 0) fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Until this point a throw lets the destructor delete the temporary file; after the rename its
    // old name is no longer ours to remove.
    tmp.setAutoRemove(false);
}

} // namespace platform::ini

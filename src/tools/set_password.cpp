// lumaro-set-password LOGIN
// Reads a new password from standard input (one line, at most 1 KB of UTF-8,
// the line end LF or CR LF) and stores its hash for the user LOGIN of table
// munkatars. The database is named by the usual PostgreSQL environment
// (PGHOST, PGPORT, PGDATABASE, PGUSER, PGPASSWORD). Anything it refuses
// changes nothing and ends with a non-zero exit code.
#include <cstdio>
#include <optional>
#include <string>

#include <QtCore/QString>
#include <QtCore/QStringDecoder>

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/password/password.h"

namespace {

constexpr std::size_t kMaxPassword = 1024;

QString env(const char* name, const char* fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

int refuse(const char* what)
{
    std::fprintf(stderr, "lumaro-set-password: %s; nothing changed\n", what);
    return 2;
}

// Strict UTF-8 without NUL characters, or nullopt.
std::optional<QString> decodeUtf8(const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return std::nullopt;
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumaro-set-password LOGIN  (password on standard input)\n");
        return 2;
    }
    // An empty login would name every employee without one.
    const std::string loginBytes = argv[1];
    if (loginBytes.empty()) return refuse("the login name is empty");
    const auto login = decodeUtf8(loginBytes);
    if (!login) return refuse("the login name is not valid UTF-8");

    // One line: the password and its line end, nothing after it.
    std::string input;
    char buffer[512];
    while (input.size() <= kMaxPassword + 2) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, stdin);
        if (n == 0) break;
        input.append(buffer, n);
    }
    if (input.size() > kMaxPassword + 2) return refuse("the input is longer than 1 KB");
    std::string password = input;
    const std::size_t lineEnd = input.find('\n');
    if (lineEnd != std::string::npos) {
        if (lineEnd + 1 != input.size()) return refuse("the input holds more than one line");
        password.resize(lineEnd);
    }
    if (!password.empty() && password.back() == '\r') password.pop_back();
    if (password.size() > kMaxPassword) return refuse("the password is longer than 1 KB");
    if (password.empty()) return refuse("no password given on standard input");
    const auto clearText = decodeUtf8(password);
    if (!clearText) return refuse("the password is not valid UTF-8");

    platform::db::ConnectionParams p;
    p.host = env("PGHOST", "localhost");
    p.port = env("PGPORT", "5432").toInt();
    p.database = env("PGDATABASE", "lumaro");
    p.user = env("PGUSER", "lumaro");
    p.password = env("PGPASSWORD", "");
    p.applicationName = QStringLiteral("lumaro-set-password");
    try {
        platform::db::Connection conn(QStringLiteral("SetPassword"), p);
        conn.connect();
        platform::db::Transaction tr(conn);
        const auto r = conn.exec(QStringLiteral("UPDATE munkatars SET pass = $1 WHERE userid = $2"),
                                 {platform::hashPassword(*clearText), *login});
        if (r.affectedRows() != 1) {
            std::fprintf(stderr, "lumaro-set-password: no user with login %s; nothing changed\n", loginBytes.c_str());
            return 1; // the transaction rolls back
        }
        tr.commit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lumaro-set-password: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Rules may read the database.
QString TetelNev(Connection& conn, int kod)
{
    return conn.exec(QStringLiteral("SELECT nev FROM tetel WHERE kod = $1"), {kod}).asString(0, 0);
}

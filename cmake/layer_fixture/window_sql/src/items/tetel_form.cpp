// A window reading the database itself.
void TetelForm::frissit()
{
    m_conn.exec(QStringLiteral("select nev"
                               "  from tetel where kod = $1"), {m_kod});
}

// OpenDocument sheets: a zip package, or (so that the fuzzer reaches the
// XML without having to make zip archives) the content.xml part alone.
#include "fuzz_target.h"
#include "platform/cells/cell_reader.h"

LUMARO_FUZZ_TARGET(ods)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.startsWith("PK")) (void)platform::cells::readOds(bytes);
    else (void)platform::cells::readOdsContentXml(bytes);
    return 0;
}

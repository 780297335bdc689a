// Arbitrary bytes as an INI file (settings, language and version files are all
// user-editable): reading never crashes, an untouched document gives back its
// exact bytes, and a written value reads back.
#include "state/ini.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));
    lx::IniDoc doc(in);
    if (doc.toBytes() != in)
        std::abort();
    for (const QString &s : doc.sections())
        for (const QString &k : doc.keys(s))
            (void)doc.value(s, k);
    if (!doc.setValue(QStringLiteral("language"), QStringLiteral("comPort"), QStringLiteral("3")))
        std::abort();
    if (lx::IniDoc(doc.toBytes()).value(QStringLiteral("language"), QStringLiteral("comPort")) != QLatin1String("3"))
        std::abort();
    return 0;
}

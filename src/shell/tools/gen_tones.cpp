// Writes the tone list file shipped beside the program, from the same tone
// table the program uses: line n holds the text of tone code n, line 0 the
// no-tone text of the given language file.
//
//   lx_gen_tones OUT.ini LANGUAGE.ini

#include "model/conversions.h"
#include "model/textids.h"
#include "state/fileio.h"
#include "state/lang.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: lx_gen_tones OUT.ini LANGUAGE.ini\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString noTone = lx::langTextFromFile(QString::fromLocal8Bit(argv[2]), lx::txt::kOff);
    if (noTone.isEmpty()) {
        std::fprintf(stderr, "lx_gen_tones: %s has no text for the no-tone entry (14013)\n", argv[2]);
        return 1;
    }
    QByteArray text;
    for (int code = 0; code < lx::kToneCodeCount; ++code)
        text += lx::ToneText(code, noTone).toUtf8() + '\n';
    const lx::Status st = lx::writeFileAtomically(out, text);
    if (!st) {
        std::fprintf(stderr, "lx_gen_tones: %s\n", qPrintable(st.error));
        return 1;
    }
    return 0;
}

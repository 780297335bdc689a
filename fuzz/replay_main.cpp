// Replays a fuzz target's seed corpus: every file of the folder is one input.
#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdio>

// Defined by the fuzz target linked with this file; each call gets one file's bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    int n = 0;
    // Subfolders are walked too, in the iterator's order rather than sorted.
    QDirIterator it(QString::fromLocal8Bit(argv[1]), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // An unreadable file ends the run with 1 rather than being skipped.
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray b = f.readAll();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size()));
        ++n;
    }
    // An empty or missing folder also fails, so a replay that ran nothing does not pass.
    if (n == 0) {
        std::fprintf(stderr, "no inputs in %s\n", argv[1]);
        return 1;
    }
    std::printf("replayed %d inputs\n", n);
    return 0;
}

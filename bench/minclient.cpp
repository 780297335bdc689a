// The least a client can do to read or write the radio: the protocol's frames
// one after the other, each reply read whole with poll() and read(), the
// 10 ms pause before a block write slept with clock_nanosleep. No echo, no
// retries, no checks beyond the block checksum. bench/transfer.sh times it
// beside lx904p-cli against the same simulator, to show what is ours.
//     lx904p-minclient read PORT OUT.bin | write PORT IN.bin

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

int fd = -1;

[[noreturn]] void die(const char *what)
{
    std::fprintf(stderr, "lx904p-minclient: %s\n", what);
    std::_Exit(1);
}

void put(const std::vector<unsigned char> &frame)
{
    if (::write(fd, frame.data(), frame.size()) != ssize_t(frame.size()))
        die("write failed");
}

std::vector<unsigned char> get(std::size_t n)
{
    std::vector<unsigned char> b;
    while (b.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            die("no answer");
        unsigned char buf[64];
        const ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - b.size()));
        if (r < 0 && errno != EINTR && errno != EAGAIN)
            die("read failed");
        if (r > 0)
            b.insert(b.end(), buf, buf + r);
    }
    return b;
}

std::vector<unsigned char> readRequest(int a)
{
    return {'R', (unsigned char)(a >> 8), (unsigned char)(a & 0xFF), 16};
}

void pause10ms()
{
    timespec t{0, 10'000'000};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &t, &t) == EINTR) {
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        die("usage: read PORT OUT.bin | write PORT IN.bin");
    const std::string mode = argv[1];
    fd = ::open(argv[2], O_RDWR | O_NOCTTY);
    if (fd < 0)
        die("cannot open the port");
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd, TCSANOW, &t);

    std::vector<unsigned char> image(5120, 0xFF);
    if (mode == "write") {
        FILE *f = std::fopen(argv[3], "rb");
        if (!f || std::fread(image.data(), 1, image.size(), f) != image.size())
            die("cannot read the image");
        std::fclose(f);
    }

    put({'P', 'R', 'O', 'G', 'R', 'A', 'M'});
    if (get(3) != std::vector<unsigned char>{'K', 'D', 6})
        die("no handshake");
    put({2});
    get(16);
    put(readRequest(5152));
    get(22);
    for (int a = 0; a < 5120; a += 16) {
        if (mode == "read") {
            put(readRequest(a));
            const auto r = get(22);
            unsigned sum = 0;
            for (int i = 1; i < 20; ++i)
                sum += r[i];
            if (r[0] != 'W' || (sum & 0xFF) != r[20])
                die("bad block");
            std::memcpy(image.data() + a, r.data() + 4, 16);
        } else {
            std::vector<unsigned char> f(22);
            f[0] = 'W';
            f[1] = (unsigned char)(a >> 8);
            f[2] = (unsigned char)(a & 0xFF);
            f[3] = 16;
            std::memcpy(f.data() + 4, image.data() + a, 16);
            unsigned sum = 0;
            for (int i = 1; i < 20; ++i)
                sum += f[i];
            f[20] = (unsigned char)(sum & 0xFF);
            f[21] = 6;
            pause10ms();
            put(f);
            if (get(1)[0] != 6)
                die("block refused");
        }
    }
    put({'E', 'N', 'D'});
    get(1);
    if (mode == "read") {
        FILE *f = std::fopen(argv[3], "wb");
        if (!f || std::fwrite(image.data(), 1, image.size(), f) != image.size())
            die("cannot write the image");
        std::fclose(f);
    }
    ::close(fd);
    return 0;
}

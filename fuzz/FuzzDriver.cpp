// A small stand-in for libFuzzer, so the test suite can give every fuzz target a short run with the
// ordinary compiler: the seed files first, then a fixed number of mutations of them (seeded, so a failure
// repeats). The sanitizers this is built with turn any memory or undefined-behaviour fault into a crash.
//   usage: <target>-fuzz-run [--runs N] [--seconds S] FILE_OR_DIR...
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Bytes that matter to the text formats: separators, quotes, line ends, markup, signs and digits.
const std::string kTokens[] = {"\t",
                               "\"",
                               ",",
                               "#",
                               "\r",
                               "\n",
                               "\r\n",
                               "<",
                               ">",
                               "/>",
                               "=",
                               "&",
                               "&#10;",
                               "-",
                               ".",
                               "e",
                               "0",
                               "9",
                               " ",
                               "\xff",
                               "\xe4\xb8\xad",
                               "<String Key=\"",
                               "</Dictionary>",
                               "2147483648",
                               "\t\t\t\t"};

std::string Mutate(std::string s, const std::vector<std::string>& seeds, std::mt19937& rng) {
    int edits = 1 + static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
        size_t pos = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
            case 0:
                if (!s.empty() && pos < s.size()) s[pos] = static_cast<char>(rng());
                break;
            case 1:
                s.insert(pos, kTokens[rng() % std::size(kTokens)]);
                break;
            case 2:
                if (!s.empty()) s.erase(pos, 1 + rng() % 16);
                break;
            case 3: {  // splice a piece of another seed in
                const std::string& other = seeds[rng() % seeds.size()];
                if (other.empty()) break;
                size_t from = rng() % other.size();
                s.insert(pos, other.substr(from, 1 + rng() % 64));
                break;
            }
            case 4:
                if (!s.empty()) s.resize(rng() % s.size());
                break;
            default:
                if (!s.empty() && pos < s.size()) s.insert(pos, s.substr(pos, 1 + rng() % 32));
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 20000;
    double seconds = 5;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atol(argv[++i]);
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (fs::is_directory(a)) {
            for (auto& entry : fs::directory_iterator(a))
                if (entry.is_regular_file()) seeds.push_back(ReadFile(entry.path()));
        } else if (fs::is_regular_file(a)) {
            seeds.push_back(ReadFile(a));
        } else {
            std::fprintf(stderr, "no such seed file or folder: %s\n", a.c_str());
            return 2;
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    for (auto& s : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());

    std::mt19937 rng(12345);
    auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; done < runs; ++done) {
        std::string input = Mutate(seeds[rng() % seeds.size()], seeds, rng);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        if ((done & 255) == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
            break;
    }
    std::printf("%zu seeds, %ld mutated inputs: no fault\n", seeds.size(), done);
    return 0;
}

// score-midi: turns a hand-written score (assets/sounds/<name>.music) into a standard MIDI file, which the
// asset build renders with a General MIDI sound font. Run as
//   score-midi SCORE.music OUT.mid [TIMES]
// It writes the score's form TIMES times over (default 1) and prints the length of one pass in seconds.
//
// The score, one instruction a line ('#' starts a comment):
//   tempo 100                                  beats a minute (a quarter note is a beat)
//   beats 4                                    beats a bar (default 4)
//   voice lead 73 volume 100 pan 64 reverb 40  a voice playing General MIDI program 73 (counted from 0);
//                                              "voice beat drums ..." is the percussion channel
//   section A [from B]                         a section, starting as a copy of section B when given
//   lead: E5/4 D5/2 C5/2 | D5/8 r/8 |          what a voice plays in the section (lines add up)
//   form A A B A                               the order of the sections in one pass
//   peak -4                                    the rendered loop's peak in dB (read by the renderer)
// A note is a pitch (C4 is middle C, F#3, Bb2), a chord of pitches joined by '+', or r for a rest, then
// '/' and its length in sixteenths; "*3" after it plays it three times, a trailing '>' accents it. A drum
// note is one of K (kick), S (snare), H (closed hat), O (open hat), P (clap), T (tom), C (crash), R (ride),
// W (wood block), B (shaker) or nNN for any key. '|' marks a bar: every bar must hold exactly one bar of
// sixteenths, and every voice of a section must be as long as the section (shorter voices rest), so a
// wrong length is an error naming the line.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Note {
    int start = 0;  // sixteenths from the section's start
    int length = 0;
    std::vector<int> keys;  // empty for a rest
    bool accent = false;
};

struct Voice {
    std::string name;
    int channel = 0;
    int program = 0;
    int volume = 100, pan = 64, reverb = 40, velocity = 80;
};

struct Section {
    std::map<std::string, std::vector<Note>> notes;  // by voice
    std::map<std::string, int> length;               // sixteenths written so far, by voice
    std::set<std::string> written;                   // voices written in this section itself
    bool copied = false;                             // started as a copy of another section
};

struct Score {
    double tempo = 100;
    int beats = 4;
    std::vector<Voice> voices;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
};

[[noreturn]] void Fail(const std::string& where, const std::string& why) {
    std::cerr << where << ": " << why << "\n";
    std::exit(1);
}

int PitchOf(const std::string& text, const std::string& where) {
    static const std::map<std::string, int> drums = {{"K", 36}, {"S", 38}, {"H", 42}, {"O", 46}, {"P", 39}, {"T", 45},
                                                     {"C", 49}, {"R", 51}, {"W", 76}, {"B", 82}};
    if (auto it = drums.find(text); it != drums.end()) return it->second;
    if (text.size() > 1 && text[0] == 'n') return std::stoi(text.substr(1));
    static const int steps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') Fail(where, "'" + text + "' is not a pitch");
    int key = steps[text[0] - 'A'];
    size_t i = 1;
    while (i < text.size() && (text[i] == '#' || text[i] == 'b')) key += text[i++] == '#' ? 1 : -1;
    if (i >= text.size()) Fail(where, "'" + text + "' has no octave");
    int octave = std::stoi(text.substr(i));
    int midi = 12 * (octave + 1) + key;
    if (midi < 0 || midi > 127) Fail(where, "'" + text + "' is outside the keyboard");
    return midi;
}

void ReadNotes(Score& score, Section& section, const std::string& voice, const std::string& text,
               const std::string& where) {
    const int bar = score.beats * 4;
    int& at = section.length[voice];
    int barStart = at;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        if (token == "|") {
            if (at - barStart != bar)
                Fail(where, "a bar of " + voice + " holds " + std::to_string(at - barStart) + " sixteenths, not " +
                                std::to_string(bar));
            barStart = at;
            continue;
        }
        Note n;
        if (!token.empty() && token.back() == '>') {
            n.accent = true;
            token.pop_back();
        }
        int times = 1;
        if (auto star = token.find('*'); star != std::string::npos) {
            times = std::stoi(token.substr(star + 1));
            token = token.substr(0, star);
        }
        auto slash = token.find('/');
        if (slash == std::string::npos) Fail(where, "'" + token + "' has no length (write C4/4)");
        n.length = std::stoi(token.substr(slash + 1));
        if (n.length <= 0) Fail(where, "'" + token + "' has no length");
        std::string pitches = token.substr(0, slash);
        if (pitches != "r") {
            size_t from = 0;
            while (from <= pitches.size()) {
                size_t plus = pitches.find('+', from);
                n.keys.push_back(PitchOf(pitches.substr(from, plus - from), where));
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
        }
        for (int i = 0; i < times; ++i) {
            n.start = at;
            section.notes[voice].push_back(n);
            at += n.length;
        }
    }
    if (at != barStart) Fail(where, "the line of " + voice + " ends inside a bar (end every bar with '|')");
}

Score ReadScore(const std::string& file) {
    std::ifstream in(file);
    if (!in) Fail(file, "cannot be read");
    Score score;
    Section* current = nullptr;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::string where = file + ":" + std::to_string(lineNo);
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "tempo") {
            words >> score.tempo;
            if (!(score.tempo > 20 && score.tempo < 300)) Fail(where, "tempo must be between 20 and 300");
        } else if (first == "beats") {
            words >> score.beats;
            if (score.beats < 1 || score.beats > 12) Fail(where, "beats must be between 1 and 12");
        } else if (first == "voice") {
            Voice v;
            std::string program;
            words >> v.name >> program;
            if (program == "drums") {
                v.channel = 9;
            } else {
                v.program = std::stoi(program);
                int melodic = 0;
                for (const Voice& o : score.voices) melodic += o.channel != 9;
                v.channel = melodic < 9 ? melodic : melodic + 1;
                if (v.channel > 15) Fail(where, "too many voices");
            }
            std::string key;
            int value;
            while (words >> key >> value) {
                if (key == "volume") v.volume = value;
                else if (key == "pan") v.pan = value;
                else if (key == "reverb") v.reverb = value;
                else if (key == "velocity") v.velocity = value;
                else Fail(where, "unknown voice setting '" + key + "'");
            }
            score.voices.push_back(v);
        } else if (first == "section") {
            std::string name, from, base;
            words >> name >> from >> base;
            Section s;
            if (from == "from") {
                auto it = score.sections.find(base);
                if (it == score.sections.end()) Fail(where, "no section '" + base + "' to start from");
                s = it->second;
                s.written.clear();
                s.copied = true;
            }
            current = &(score.sections[name] = s);
        } else if (first == "peak") {
            // The loop's peak level in dB, for the renderer (cmake/MusicRecipe.cmake).
        } else if (first == "form") {
            std::string name;
            while (words >> name) {
                if (!score.sections.count(name)) Fail(where, "no section '" + name + "'");
                score.form.push_back(name);
            }
        } else if (first.back() == ':') {
            if (!current) Fail(where, "notes before any section");
            std::string voice = first.substr(0, first.size() - 1);
            bool known = false;
            for (const Voice& v : score.voices) known = known || v.name == voice;
            if (!known) Fail(where, "no voice '" + voice + "'");
            // The first line of a voice in a copied section starts it afresh; the other voices stay.
            if (current->copied && !current->written.count(voice)) {
                current->notes[voice].clear();
                current->length[voice] = 0;
            }
            current->written.insert(voice);
            std::string rest;
            std::getline(words, rest);
            ReadNotes(score, *current, voice, rest, where);
        } else {
            Fail(where, "unknown instruction '" + first + "'");
        }
    }
    if (score.form.empty()) Fail(file, "no form");
    if (score.voices.empty()) Fail(file, "no voices");
    return score;
}

int SectionLength(const Section& s, const std::string& name, int bar) {
    int longest = 0;
    for (auto& [voice, length] : s.length) longest = std::max(longest, length);
    if (longest == 0 || longest % bar != 0)
        Fail("section " + name, "is " + std::to_string(longest) + " sixteenths long, not whole bars");
    return longest;
}

void Put16(std::string& out, int v) { out += static_cast<char>((v >> 8) & 0xFF), out += static_cast<char>(v & 0xFF); }
void Put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}
void PutVar(std::string& out, uint32_t v) {
    char bytes[5];
    int n = 0;
    bytes[n++] = static_cast<char>(v & 0x7F);
    while (v >>= 7) bytes[n++] = static_cast<char>((v & 0x7F) | 0x80);
    while (n) out += bytes[--n];
}

struct Event {
    uint32_t tick;
    int order;  // note-offs before note-ons at the same tick
    std::string bytes;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: score-midi SCORE.music OUT.mid [TIMES]\n";
        return 2;
    }
    const int times = argc == 4 ? std::stoi(argv[3]) : 1;
    if (times < 1 || times > 8) Fail(argv[0], "TIMES must be between 1 and 8");
    Score score = ReadScore(argv[1]);
    const int bar = score.beats * 4;
    constexpr int kTicksPerQuarter = 480, kTicksPerSixteenth = kTicksPerQuarter / 4;

    std::vector<Event> events;
    auto add = [&](uint32_t tick, int order, std::initializer_list<int> b) {
        std::string s;
        for (int x : b) s += static_cast<char>(x);
        events.push_back({tick, order, s});
    };
    for (const Voice& v : score.voices) {
        if (v.channel != 9) add(0, 0, {0xC0 | v.channel, v.program});
        add(0, 0, {0xB0 | v.channel, 7, v.volume});
        add(0, 0, {0xB0 | v.channel, 10, v.pan});
        add(0, 0, {0xB0 | v.channel, 91, v.reverb});
    }
    uint32_t at = 0;  // sixteenths
    for (int pass = 0; pass < times; ++pass) {
        for (const std::string& name : score.form) {
            const Section& s = score.sections.at(name);
            const int length = SectionLength(s, name, bar);
            for (const Voice& v : score.voices) {
                auto it = s.notes.find(v.name);
                if (it == s.notes.end()) continue;
                for (const Note& n : it->second) {
                    if (n.keys.empty()) continue;
                    // Notes sound a little short of their length, so repeated keys strike again.
                    uint32_t on = (at + n.start) * kTicksPerSixteenth;
                    uint32_t off = on + n.length * kTicksPerSixteenth - (v.channel == 9 ? 0 : 10);
                    int velocity = std::min(127, v.velocity + (n.accent ? 22 : 0));
                    for (int key : n.keys) {
                        add(on, 1, {0x90 | v.channel, key, velocity});
                        add(off, 0, {0x80 | v.channel, key, 0});
                    }
                }
            }
            at += length;
        }
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::string track;
    const uint32_t microsPerQuarter = static_cast<uint32_t>(60000000.0 / score.tempo + 0.5);
    PutVar(track, 0);
    track += "\xFF\x51\x03";
    track += static_cast<char>((microsPerQuarter >> 16) & 0xFF);
    track += static_cast<char>((microsPerQuarter >> 8) & 0xFF);
    track += static_cast<char>(microsPerQuarter & 0xFF);
    uint32_t last = 0;
    for (const Event& e : events) {
        PutVar(track, e.tick - last);
        last = e.tick;
        track += e.bytes;
    }
    PutVar(track, at * kTicksPerSixteenth - last);  // the end of the last pass, where the file ends
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    Put32(file, 6);
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, kTicksPerQuarter);
    file += "MTrk";
    Put32(file, static_cast<uint32_t>(track.size()));
    file += track;
    std::ofstream out(argv[2], std::ios::binary);
    out << file;
    if (!out) Fail(argv[2], "cannot be written");
    // One pass in seconds, for the renderer to cut a seamless loop.
    std::printf("%.6f\n", static_cast<double>(at) / times / 4.0 * 60.0 / score.tempo);
    return 0;
}

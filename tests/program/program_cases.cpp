/*
 * Reads a table of test cases, one per line with fields parted by tabs, into the lists of a
 * ProgramCases. read_program_cases gathers the lines and skips empty ones and those starting with
 * '#'; read_case picks the list by the first field, and add_arguments expands the shorthand in
 * argument words. The helpers report a bad line by returning false, which read_program_cases alone
 * turns into an exception naming the path and line.
 */
#include "program_cases.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Gives at least one field, even for an empty text, which is why read_case may read fields[0]
// unchecked. Neighbouring separators give an empty field between them.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        // On the last field end is npos, and substr cuts the huge count down to the rest of the
        // text.
        fields.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// A whole number of digits alone, or -1.
long long whole_number(const std::string& text)
{
    // Eighteen digits always fit a long long, so stoll below cannot throw. A sign is refused like
    // any other character that is no digit.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::stoll(text);
}

// The argument words of a case: '' an empty one, repeat(N,WORD) N of
// WORD, word(N,C) one of N characters C.
bool add_arguments(const std::string& word, std::vector<std::string>& arguments)
{
    if (word == "''") {
        arguments.emplace_back();
        return true;
    }
    for (const char* kind : {"repeat(", "word("}) {
        const std::string prefix = kind;
        // The prefix is compared first, so back() is not reached for an empty word. A word without
        // the closing bracket is no shorthand and is passed on as it stands.
        if (word.compare(0, prefix.size(), prefix) != 0 || word.back() != ')') {
            continue;
        }
        // For repeat(3,ab) inside is "3,ab", which gives count 3 and what "ab". Only the first
        // comma parts them, so repeat(2,a,b) gives "a,b" twice.
        const std::string inside = word.substr(prefix.size(), word.size() - prefix.size() - 1);
        const std::string::size_type comma = inside.find(',');
        const long long count = comma == std::string::npos ? -1 : whole_number(inside.substr(0, comma));
        const std::string what = comma == std::string::npos ? "" : inside.substr(comma + 1);
        if (count < 1 || what.empty() || (prefix == "word(" && what.size() != 1)) {
            return false;
        }
        if (prefix == "repeat(") {
            arguments.insert(arguments.end(), static_cast<std::size_t>(count), what);
        } else {
            arguments.emplace_back(static_cast<std::size_t>(count), what[0]);
        }
        return true;
    }
    arguments.push_back(word);
    return true;
}

// Some branches append their case before judging it, so after a false result cases may hold a bad
// entry and must be thrown away, as read_program_cases does.
bool read_case(const std::vector<std::string>& fields, ProgramCases& cases)
{
    const std::string& kind = fields[0];
    if (kind == "arguments" && fields.size() >= 4) {
        ArgumentsCase c;
        c.name = fields[1];
        if (fields[2] != "everywhere" && fields[2] != "not-windows") {
            return false;
        }
        c.on_windows = fields[2] == "everywhere";
        if (fields[3] == "null") {
            c.input = Stdin::dev_null;
        } else if (fields[3] == "closed") {
            c.input = Stdin::closed;
        } else if (fields[3] == "noise") {
            c.input = Stdin::noise;
        } else {
            return false;
        }
        if (fields.size() == 5) {
            for (const std::string& word : split(fields[4], ' ')) {
                if (!add_arguments(word, c.arguments)) {
                    return false;
                }
            }
        }
        cases.arguments.push_back(c);
        return fields.size() <= 5;
    }
    if (kind == "unwritable" && fields.size() == 3) {
        // Stdout::pipe stands for a word that is none of the three, and makes the line malformed
        // below.
        const Stdout output = fields[2] == "closed"      ? Stdout::closed
                              : fields[2] == "full"      ? Stdout::dev_full
                              : fields[2] == "no-reader" ? Stdout::broken_pipe
                                                         : Stdout::pipe;
        cases.unwritable.push_back({fields[1], output});
        return output != Stdout::pipe;
    }
    if (kind == "size-limit" && fields.size() == 2) {
        const long long bytes = whole_number(fields[1]);
        cases.size_limits.push_back(bytes);
        return bytes >= 0 && bytes % 1024 == 0;
    }
    if (kind == "pinned" && fields.size() == 3) {
        const long long seed = whole_number(fields[2]);
        cases.pinned.push_back({fields[1], static_cast<std::uint32_t>(seed)});
        // whole_number's -1 has already been cast to a seed above, but is refused here, as is
        // anything over 32 bits.
        return seed >= 0 && seed <= 0xffffffffLL && fields[1].size() == 19;
    }
    return false;
}

}  // namespace

ProgramCases read_program_cases(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        throw std::runtime_error("cannot open the program's cases, " + path);
    }
    ProgramCases cases;
    std::string line;
    int number = 0;
    bool malformed = false;
    // c is an int so that EOF differs from every byte. EOF also ends a line, so a last line
    // without a line feed is still read.
    for (int c = 0; !malformed && c != EOF;) {
        c = std::fgetc(file);
        if (c != '\n' && c != EOF) {
            line += static_cast<char>(c);
            continue;
        }
        // Skipped lines count too, and the loop stops at the first malformed line, so number is
        // its place in the file, from 1.
        ++number;
        malformed = !line.empty() && line[0] != '#' && !read_case(split(line, '\t'), cases);
        line.clear();
    }
    // Closed before either throw below, so neither leaves the file open.
    std::fclose(file);
    if (malformed) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": not a case as the table's head describes");
    }
    // Each list in a returned ProgramCases therefore holds at least one case.
    if (cases.arguments.empty() || cases.unwritable.empty() || cases.size_limits.empty() || cases.pinned.empty()) {
        throw std::runtime_error(path + " lacks a kind of case");
    }
    return cases;
}

/*
 * Cuts by searching for separators from a moving start position and copies each piece out.
 */
#include "host/files/text_split.h"

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // After a last line without '\n' this is size() + 1, which ends the loop as well.
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> TextWords(const std::string& text) {
    const char* const blanks = " \t\n\v\f\r";
    std::vector<std::string> words;
    size_t start = text.find_first_not_of(blanks);
    while (start != std::string::npos) {
        size_t end = text.find_first_of(blanks, start);
        words.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        // Searching from size() finds nothing, so a word that reaches the end of the text is the
        // last.
        start = text.find_first_not_of(blanks, end == std::string::npos ? text.size() : end);
    }
    return words;
}

/*
 * Reads a whole text file as bytes, picks a decoder from its byte order mark, and splits the
 * decoded wide text into lines held in lines_. With no mark the bytes are taken as little-endian
 * UTF-16. Strings gives a line with a range check, and AnsiStrings converts one line to the ANSI
 * code page.
 */
#include "widestrings/WideStrings.h"

#include "rtl/Exceptions.h"

#include <windows.h>

#include <fstream>
#include <iterator>

namespace vcl {

namespace {

// The first call, with no buffer, returns the needed length; 0 on bad or empty input leaves an
// empty string.
std::wstring Utf8ToWide(const std::string& bytes, size_t from) {
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + from, static_cast<int>(bytes.size() - from),
                                nullptr, 0);
    std::wstring text(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data() + from, static_cast<int>(bytes.size() - from),
                            text.data(), n);
    return text;
}

std::wstring Utf16ToWide(const std::string& bytes, size_t from, bool bigEndian) {
    std::wstring text;
    text.reserve((bytes.size() - from) / 2);
    // Code units are copied two bytes at a time; a lone last byte fails i + 1 < size and is
    // dropped.
    for (size_t i = from; i + 1 < bytes.size(); i += 2) {
        auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
    }
    return text;
}

} // namespace

void TWideStringList::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
    // Stream-buffer iterators read every byte, zero bytes included, with no whitespace skipping.
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto starts = [&](const char* mark, size_t n) {
        return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0;
    };
    std::wstring text;
    if (starts("\xFF\xFE", 2))
        text = Utf16ToWide(bytes, 2, false);
    else if (starts("\xFE\xFF", 2))
        text = Utf16ToWide(bytes, 2, true);
    else if (starts("\xEF\xBB\xBF", 3))
        text = Utf8ToWide(bytes, 3);
    else
        text = Utf16ToWide(bytes, 0, false);
    // Cleared only after the file opened, so a failed load keeps the earlier lines.
    lines_.clear();
    size_t start = 0;
    // Trace for "a\r\nb": "a" ends at the CR, start skips the LF to index 3, then "b" is taken as
    // the final line. A terminator at the very end adds no empty line, since start then equals the
    // size.
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines_.push_back(text.substr(start));
            break;
        }
        lines_.push_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == L'\r' && start < text.size() && text[start] == L'\n') ++start;
    }
}

const std::wstring& TWideStringList::Strings(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    return lines_[static_cast<size_t>(index)];
}

std::string TWideStringList::AnsiStrings(int index) const {
    const std::wstring& line = Strings(index);
    // A zero-length string would make the size query return 0, so an empty line returns at once.
    if (line.empty()) return "";
    int n = WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                nullptr);
    std::string text(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, line.data(), static_cast<int>(line.size()), text.data(), n, nullptr,
                            nullptr);
    return text;
}

} // namespace vcl

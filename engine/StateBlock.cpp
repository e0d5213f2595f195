#include "engine/StateBlock.h"

#include <cstring>
#include <string_view>
#include <unordered_set>

namespace tindra
{
namespace
{
// RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const unsigned char* p, const unsigned char* end)
{
    while (p < end)
    {
        const unsigned c = *p;
        int extra = 0;
        unsigned min = 0, code = 0;
        if (c < 0x80)
        {
            ++p;
            continue;
        }
        if ((c & 0xe0) == 0xc0)
            extra = 1, min = 0x80, code = c & 0x1f;
        else if ((c & 0xf0) == 0xe0)
            extra = 2, min = 0x800, code = c & 0x0f;
        else if ((c & 0xf8) == 0xf0)
            extra = 3, min = 0x10000, code = c & 0x07;
        else
            return false;

        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i)
        {
            if ((p[i] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3fu);
        }
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        p += extra + 1;
    }
    return true;
}

// A single pass over the text that follows the grammar of plain XML with an explicit depth counter, so
// that it cannot itself be driven into deep recursion.
class PlainXmlChecker
{
public:
    PlainXmlChecker(const char* text, size_t length) : p(text), end(text + length) {}

    bool check()
    {
        if (!skipProlog() || !at("<"))
            return false;

        int depth = 0;
        for (;;)
        {
            // At a '<' where an element, an end tag or a comment may stand.
            if (at("<!--"))
            {
                if (!skipPast("-->"))
                    return false;
            }
            else if (at("</"))
            {
                p += 2;
                if (depth == 0 || !name())
                    return false;
                skipSpace();
                if (!consume('>'))
                    return false;
                if (--depth == 0)
                    return true; // the root is closed; JUCE reads no further
            }
            else if (at("<!") || at("<?"))
            {
                return false;
            }
            else
            {
                ++p;
                if (!name() || !attributes())
                    return false;
                skipSpace();
                if (at("/>"))
                {
                    p += 2;
                    if (depth == 0)
                        return true;
                }
                else if (consume('>'))
                {
                    if (++depth > maxStateDepth)
                        return false;
                }
                else
                {
                    return false;
                }
            }

            // Character data up to the next markup.
            if (!characterData('<'))
                return false;
        }
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // The characters JUCE's parser takes for names, limited to ASCII.
    static bool isNameChar(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == ':' || c == '.';
    }

    bool at(const char* s) const
    {
        const auto n = std::strlen(s);
        return size_t(end - p) >= n && std::memcmp(p, s, n) == 0;
    }

    bool atIgnoringCase(const char* s) const
    {
        const auto n = std::strlen(s);
        if (size_t(end - p) < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (juce::CharacterFunctions::toLowerCase(juce::juce_wchar(p[i])) != juce::juce_wchar(s[i]))
                return false;
        return true;
    }

    bool consume(char c)
    {
        if (p < end && *p == c)
        {
            ++p;
            return true;
        }
        return false;
    }

    void skipSpace()
    {
        while (p < end && isSpace(*p))
            ++p;
    }

    bool skipPast(const char* terminator)
    {
        const std::string_view rest(p, size_t(end - p));
        const auto found = rest.find(terminator);
        if (found == std::string_view::npos)
            return false;
        p += found + std::strlen(terminator);
        return true;
    }

    // Whitespace, comments and processing instructions (the XML declaration among them) before the root.
    bool skipProlog()
    {
        for (;;)
        {
            skipSpace();
            if (at("<!--"))
            {
                if (!skipPast("-->"))
                    return false;
            }
            else if (at("<?"))
            {
                if (!skipPast("?>"))
                    return false;
            }
            else
            {
                return true;
            }
        }
    }

    bool name()
    {
        const char* start = p;
        while (p < end && isNameChar(*p))
            ++p;
        const auto length = size_t(p - start);
        if (length == 0 || length > 256)
            return false;
        names.insert(std::string_view(start, length));
        return names.size() <= size_t(maxStateDistinctNames);
    }

    bool attributes()
    {
        for (;;)
        {
            skipSpace();
            if (p == end || !isNameChar(*p))
                return true;

            const char* nameStart = p;
            if (!name())
                return false;
            // JUCE turns these into memory blocks sized by a number in the value.
            if (std::string_view(nameStart, size_t(p - nameStart)).substr(0, 7) == "base64:")
                return false;

            skipSpace();
            if (!consume('='))
                return false;
            skipSpace();
            if (p == end || (*p != '"' && *p != '\''))
                return false;

            const char quote = *p++;
            if (!characterData(quote))
                return false;
            ++p;
        }
    }

    // Text up to the character that ends it, which must come; references are checked on the way.
    bool characterData(char stop)
    {
        while (p < end && *p != stop)
        {
            if (*p != '&')
                ++p;
            else if (!reference())
                return false;
        }
        return p < end;
    }

    // After '&': one of the five named references (JUCE compares them ignoring case) or a numeric one
    // naming a Unicode scalar value other than 0.
    bool reference()
    {
        ++p;
        for (const char* named : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        {
            if (atIgnoringCase(named))
            {
                p += std::strlen(named);
                return true;
            }
        }

        if (!consume('#'))
            return false;

        const bool hex = consume('x') || consume('X');
        const int maxDigits = hex ? 6 : 7;
        long value = 0;
        int digits = 0;
        for (; p < end && *p != ';'; ++p, ++digits)
        {
            const int digit = hex ? juce::CharacterFunctions::getHexDigitValue(juce::juce_wchar(*p))
                                  : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
            if (digit < 0 || digits == maxDigits)
                return false;
            value = value * (hex ? 16 : 10) + digit;
        }
        if (digits == 0 || !consume(';'))
            return false;
        return value > 0 && value <= 0x10ffff && !(value >= 0xd800 && value <= 0xdfff);
    }

    const char* p;
    const char* const end;
    std::unordered_set<std::string_view> names;
};
} // namespace

bool isPlainXml(const char* text, size_t length)
{
    if (text == nullptr)
        return false;
    if (const void* zero = std::memchr(text, 0, length))
        length = size_t(static_cast<const char*>(zero) - text);

    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    return isValidUtf8(bytes, bytes + length) && PlainXmlChecker(text, length).check();
}

std::unique_ptr<juce::XmlElement> readStateBlock(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*>(data);
    if (juce::ByteOrder::littleEndianInt(bytes) != juce::ByteOrder::littleEndianInt("VC2!"))
        return {};

    const auto statedLength = juce::ByteOrder::littleEndianInt(bytes + 4);
    if (statedLength == 0 || statedLength > 0x7fffffffu)
        return {};

    // A stated length beyond the block only means that the bytes that are there are read.
    const auto length = juce::jmin(size_t(statedLength), size_t(sizeInBytes - 8));
    if (!isPlainXml(bytes + 8, length))
        return {};

    return juce::parseXML(juce::String::fromUTF8(bytes + 8, int(length)));
}
} // namespace tindra

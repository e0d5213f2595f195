/*
 * Tests readStateBlock, which takes a framed block ("VC2!", a little-endian text length, the text,
 * a zero) and returns parsed XML or null. One test feeds it 200 blocks that JUCE's own writer made
 * from random property text and checks they read back equivalent. Others check that hand-written
 * XML variants and nesting exactly at maxStateDepth are accepted, and that a table of bad frames,
 * encodings and XML constructs, null data and a negative size all give null. Each case builds its
 * bytes with the shared stateBlock helper and reads them with the block's own size.
 */
#include "engine/StateBlock.h"
#include "tests/StateTestHelpers.h"

#include <gtest/gtest.h>

#include <string>

using tindra::readStateBlock;

namespace
{
// Frames the text as a saved block would be, so each case only has to state the XML it is testing.
juce::MemoryBlock block(const std::string& text)
{
    return tindra::test::stateBlock(text);
}

// Passes the whole block size, so only the length field inside the header can cut the text short.
std::unique_ptr<juce::XmlElement> read(const juce::MemoryBlock& b)
{
    return readStateBlock(b.getData(), int(b.getSize()));
}

// Builds depth nested elements, for example nested(2) gives "<a><a></a></a>", so the depth limit
// can be hit exactly and then passed by one.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// The declaration JUCE writes, with the space that comes before the root element in saved blocks.
const std::string header = R"(<?xml version="1.0" encoding="UTF-8"?> )";
} // namespace

TEST(StateBlock, ReadsWhatJuceWritesForAnyPropertyText)
{
    // A fixed seed keeps all 200 rounds the same from run to run.
    juce::Random random(7);
    for (int round = 0; round < 200; ++round)
    {
        juce::ValueTree root("TINDRA_STATE");
        juce::ValueTree child("PARAMETERS");
        juce::String text;
        for (int i = random.nextInt(40); --i >= 0;)
        {
            // Any Unicode scalar value other than 0, control characters and markup characters included.
            juce::juce_wchar c;
            // Even rounds draw only ASCII and odd rounds draw from the whole range up to 0x10FFFF.
            // Zero and the surrogates 0xD800 to 0xDFFF are drawn again, because neither can stand
            // as a character in the text.
            do
                c = juce::juce_wchar(random.nextInt(round % 2 == 0 ? 128 : 0x110000));
            while (c == 0 || (c >= 0xd800 && c <= 0xdfff));
            text += juce::String::charToString(c);
        }
        child.setProperty("presetName", text, nullptr);
        child.setProperty("value", random.nextDouble() * 1.0e6, nullptr);
        root.appendChild(child, nullptr);

        juce::MemoryBlock written;
        // Uses JUCE's own writer, so the reader is checked against the exact bytes a host would
        // hand back.
        juce::AudioProcessor::copyXmlToBinary(*root.createXml(), written);

        auto xml = readStateBlock(written.getData(), int(written.getSize()));
        ASSERT_NE(xml, nullptr) << "round " << round;
        // Equivalence compares names, properties and children, so every escaped character in the
        // name and every digit of the double must come back.
        EXPECT_TRUE(juce::ValueTree::fromXml(*xml).isEquivalentTo(root)) << "round " << round;
    }
}

TEST(StateBlock, AcceptsPlainXmlWrittenOtherwise)
{
    // The texts cover a bare root; comments, CRLF, spaces around '=', both quote styles and named
    // and numeric references; text after the root; and nesting exactly at the limit.
    const std::string texts[] = {
        "<ROOT/>",
        "\n  <!-- hand edited -->\r\n<ROOT a='1' b = \"&lt;&amp;&GT;&quot;&apos;&#65;&#x1F600;\">\n  <C/> "
        "text &amp; more\n"
        "  <!-- note --> <D></D>\n</ROOT>\n",
        header + "<ROOT><A/></ROOT>trailing text that JUCE never reads <<<",
        header + nested(tindra::maxStateDepth),
    };
    for (const auto& text : texts)
    {
        SCOPED_TRACE(text.substr(0, 60));
        EXPECT_NE(read(block(text)), nullptr);
    }

    // A stated length beyond the bytes that are there reads what there is.
    auto longer = block(header + "<ROOT x=\"1\"/>");
    // 0x7fffffff is 2^31 - 1, the largest length accepted. It overwrites the length field at byte
    // offset 4, so the text actually present is what gets read.
    const juce::uint32 huge = 0x7fffffff;
    longer.copyFrom(&huge, 4, 4);
    auto xml = read(longer);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getIntAttribute("x"), 1);
}

TEST(StateBlock, RefusesWhatItCannotReadSafely)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };
    // Overwrites only the four length bytes at offset 4 and leaves the framed text as it was
    // built.
    auto withLength = [](const std::string& text, juce::uint32 length)
    {
        auto b = block(text);
        b.copyFrom(&length, 4, 4);
        return b;
    };
    std::string manyNames = "<R";
    // The loop runs maxStateDistinctNames + 1 times, so the attribute names alone pass the limit
    // by one.
    for (int i = 0; i <= tindra::maxStateDistinctNames; ++i)
        manyNames += " n" + std::to_string(i) + "=\"1\"";
    manyNames += "/>";
    std::string longName = "<R " + std::string(300, 'n') + "=\"1\"/>";
    std::string billionLaughs =
        "<?xml version=\"1.0\"?><!DOCTYPE R [<!ENTITY a \"aaaaaaaaaa\">"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]>"
        "<R>&c;</R>";

    // Every case must give null. For example, length 5 leaves "<R></" of "<R></R>", and 0x80000004
    // is above 2^31 - 1.
    const Case cases[] = {
        {"empty", juce::MemoryBlock()},
        {"header only", juce::MemoryBlock("VC2!\x05\0\0\0", 8)},
        {"wrong magic",
         []
         {
             auto b = block("<R/>");
             // Index 3 is the '!' of the magic.
             b[3] = '?';
             return b;
         }()},
        {"length 0", withLength("<R/>", 0)},
        {"length above 2^31 - 1", withLength("<R/>", 0x80000004u)},
        {"length cuts the text", withLength("<R></R>", 5)},
        {"invalid UTF-8", block("<R a=\"\xc3\x28\"/>")},
        {"overlong UTF-8", block("<R a=\"\xc0\xbc\"/>")},
        {"UTF-8 surrogate", block("<R a=\"\xed\xa0\x80\"/>")},
        {"truncated UTF-8 at the end", block("<R/>\xf1")},
        {"not XML", block("hello")},
        {"unclosed element", block("<R><A/>")},
        {"unquoted attribute", block("<R a=1/>")},
        {"attribute without value", block("<R a/>")},
        {"unterminated comment", block("<R><!-- </R>")},
        {"nesting past the limit", block(nested(tindra::maxStateDepth + 1))},
        {"very deep nesting", block(nested(100000))},
        {"DTD with entity expansion", block(billionLaughs)},
        {"CDATA", block("<R><![CDATA[x]]></R>")},
        {"processing instruction inside", block("<R><?pi x?></R>")},
        {"undeclared entity", block("<R>&<a><a><a>;</R>")},
        {"entity without semicolon", block("<R a=\"&amp\"/>")},
        {"numeric reference to 0", block("<R a=\"&#0;\"/>")},
        {"numeric reference past Unicode", block("<R a=\"&#x110000;\"/>")},
        {"numeric reference with too many digits", block("<R a=\"&#00000065;\"/>")},
        {"binary attribute", block("<R base64:v=\"2000000000.AAAA\"/>")},
        {"too many distinct names", block(manyNames)},
        {"over-long name", block(longName)},
        {"space before the tag name", block("< R/>")},
        {"end tag at the top", block("</R>")},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readStateBlock(c.bytes.getData(), int(c.bytes.getSize())), nullptr);
    }
    // Null data and a negative size are refused whatever the other argument says.
    EXPECT_EQ(readStateBlock(nullptr, 100), nullptr);
    const auto good = block("<R/>");
    EXPECT_EQ(readStateBlock(good.getData(), -5), nullptr);
}

TEST(StateBlock, StopsTextAtTheFirstZeroByteAsJuceDoes)
{
    // The first case only parses because the zero stops the text before the bytes that are not
    // UTF-8. In the second, the zero falls before the end tag, so the element is left unclosed and
    // the block is refused.
    const std::string text = std::string("<R/>") + '\0' + "\xff\xfe garbage";
    EXPECT_NE(read(block(text)), nullptr);
    EXPECT_EQ(read(block(std::string("<R>") + '\0' + "</R>")), nullptr);
}

#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tindra
{
// The saved-state and preset block, as JUCE's AudioProcessor::copyXmlToBinary writes it: the magic
// "VC2!", the length of the XML text as an unsigned 32-bit little-endian number, the text, a zero byte.
//
// readStateBlock parses one from untrusted bytes (a host's project, a preset file). It takes the header as
// JUCE's reader does (more than 8 bytes, the magic, a length from 1 to 2^31 - 1, and no more text than
// the bytes that follow), then accepts the text only when it is plain XML of the kind JUCE writes, because
// JUCE's own parser is not safe on anything else: it recurses once per nesting level, expands entities
// declared in a DTD without bound, and sizes "base64:" attributes by a number written in the text. So the
// text must be valid UTF-8 with no DTD, CDATA section or processing instruction after the declaration,
// use only the five named and the numeric character references, hold no "base64:" attribute, nest at
// most maxStateDepth elements and use at most maxStateDistinctNames different tag and attribute names.
// Anything else gives null.
inline constexpr int maxStateDepth = 32;
inline constexpr int maxStateDistinctNames = 512;

std::unique_ptr<juce::XmlElement> readStateBlock(const void* data, int sizeInBytes);

// The checks on the text alone, for a text of `length` bytes (the first zero byte ends it, as it ends
// JUCE's parse).
bool isPlainXml(const char* text, size_t length);
} // namespace tindra

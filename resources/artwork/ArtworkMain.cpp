#include "ArtworkWriter.h"
#include "FacePreview.h"

#include <iostream>

// TindraArtwork <folder>
//     draws every editor picture into folder.
// TindraArtwork --preview <folder> <out.png> [width] [source]
//     composes the pictures in folder the way the editor lays them out, at the given
//     window width (1800 by default, height = width / 1.5) and with the covers of morph
//     source 0 manual, 1 sync (default) or 2 free, into one PNG.
int main(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(juce::String::fromUTF8(argv[i]));

    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (args.size() >= 3 && args[0] == "--preview")
    {
        const int width = args.size() >= 4 ? args[3].getIntValue() : tindra::art::designWidth;
        const int source = args.size() >= 5 ? args[4].getIntValue() : 1;
        if (width < 100 || source < 0 || source > 2)
        {
            std::cerr << "preview width must be at least 100 and the source 0, 1 or 2\n";
            return 2;
        }
        return tindra::art::writeFacePreview(cwd.getChildFile(args[1]), cwd.getChildFile(args[2]), width,
                                             source)
                   ? 0
                   : 1;
    }

    if (args.size() == 1 && !args[0].startsWith("-"))
    {
        if (tindra::art::writeAllArtwork(cwd.getChildFile(args[0])))
            return 0;
        std::cerr << "could not write the artwork into " << args[0] << "\n";
        return 1;
    }

    std::cerr << "usage: TindraArtwork <output folder>\n"
                 "       TindraArtwork --preview <artwork folder> <out.png> [window width] [morph source]\n";
    return 2;
}

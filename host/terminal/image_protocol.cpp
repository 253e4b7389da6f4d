/*
 * Chooses how pictures reach the terminal by asking sources in order of authority: the user's
 * variable, then signs of a multiplexer, then chafa's database. The first that answers ends the
 * search.
 */
#include "host/terminal/image_protocol.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

struct ProtocolName {
    ImageProtocol protocol;
    const char* name;
};

const ProtocolName ProtocolNames[] = {
    {ImageProtocol::Symbols, "symbols"},
    {ImageProtocol::Sixels, "sixels"},
    {ImageProtocol::Kitty, "kitty"},
    {ImageProtocol::Iterm2, "iterm2"},
};

} // namespace

ChafaTermInfo* DetectedTermInfo() {
    return chafa_term_db_detect(chafa_term_db_get_default(), environ);
}

ImageProtocol DetectImageProtocol() {
    // The match is exact, so a value such as "sixel" or "Kitty" counts as unset and falls through
    // to detection.
    if (const char* chosen = std::getenv("TAVLIN_GRAPHICS"))
        for (const ProtocolName& p : ProtocolNames)
            if (std::strcmp(chosen, p.name) == 0)
                return p.protocol;
    // Multiplexers pass images through only with help; symbols always work.
    if (std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr)
        return ImageProtocol::Symbols;
    ChafaTermInfo* info = DetectedTermInfo();
    ImageProtocol protocol = ImageProtocol::Symbols;
    // A terminal may know several of these sequences, so the order of the tests is the order of
    // preference.
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
        protocol = ImageProtocol::Kitty;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
        protocol = ImageProtocol::Iterm2;
    else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
        protocol = ImageProtocol::Sixels;
    chafa_term_info_unref(info);
    return protocol;
}

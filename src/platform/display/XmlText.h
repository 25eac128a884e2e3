// Parses XML text for the display engine's descriptor files, throwing the caller's error type
// with the parser's reason and offset when the text is not XML.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace plat {

template <class Error> pugi::xml_document parseXmlText(const std::string& xmlText, const char* where)
{
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_string(xmlText.c_str());
    if (!result) {
        throw Error(std::string(where) + " :: malformed XML >> " + result.description() + " at offset " +
                    std::to_string(result.offset));
    }
    return doc;
}

} // namespace plat

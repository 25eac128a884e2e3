// Comma lists of numbers read piece by piece as numeric text reads, whatever the text holds.
#include "controller/character/RecordReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using vk::controller::character::RecordReader;

TEST(RecordReaderTest, NumberListsReadEachPieceAsNumericText)
{
    struct Case
    {
        json value;
        std::vector<int> numbers;
    };
    // Fractions are cut towards zero, so -2.9 gives -2. 4294967297 is 2^32 + 1 and wraps to 1. A
    // blank piece is skipped, but "x" has text and counts as 0, which keeps the later numbers in
    // place. A single number is a list of one; a JSON array is not split and gives nothing.
    const std::vector<Case> cases = {
        {"1,3", {1, 3}},
        {" 2 , x ,4", {2, 0, 4}},
        {"1,,2,", {1, 2}},
        {"", {}},
        {" \t ", {}},
        {"0x10,-7,+3", {16, -7, 3}},
        {"2.9,-2.9", {2, -2}},
        {"4294967297", {1}},
        {5, {5}},
        {2.7, {2}},
        {nullptr, {}},
        {json::array({1, 2}), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordReader::numberList(c.value), c.numbers) << c.value.dump();
        // Each piece reads as the same text read alone would.
        if (c.value.is_string()) {
            std::vector<int> alone;
            const std::string text = c.value.get<std::string>();
            std::size_t start = 0;
            // Running up to and including the size visits the empty piece after a closing comma.
            while (start <= text.size()) {
                // Without a further comma find returns npos; the minimum turns that into the end
                // of the text, and the next start then lies past it and ends the loop.
                const std::size_t comma = std::min(text.find(',', start), text.size());
                const std::string piece = text.substr(start, comma - start);
                if (piece.find_first_not_of(" \t") != std::string::npos) {
                    alone.push_back(RecordReader::intOf(json(piece)));
                }
                start = comma + 1;
            }
            EXPECT_EQ(RecordReader::numberList(c.value), alone) << c.value.dump();
        }
    }
}

// The plain news panel's text: the messages in order, each followed by a blank line, read from
// their HTML as plain lines.
#include "mobile/view/NewsPanel.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using nlohmann::json;
using vk::mobile::view::NewsPanel;

TEST(NewsPanelTextTest, MessagesFollowEachOtherAndTheirHtmlReadsAsPlainLines)
{
    const json news = json::array(
        {{{"message", "Festival <b>tonight</b>!"}}, {{"id", 2}}, {{"message", "Line one<br/>Line two"}}});
    EXPECT_EQ(NewsPanel::plainText(NewsPanel::newsText(news)),
              "Festival tonight!\n\n\n\nLine one\nLine two\n\n");
    EXPECT_EQ(NewsPanel::newsText(nullptr), "");

    const struct
    {
        const char* html;
        const char* plain;
    } cases[] = {
        {"<p>One</p><P>Two</P>", "One\nTwo\n"},
        {"a &lt;b&gt; &amp; &quot;c&quot; &#39;d&#39;&nbsp;e", "a <b> & \"c\" 'd' e"},
        {"<BR>x<br >y", "\nx\ny"},
        {"fish & chips", "fish & chips"},
        {"cut <b", "cut "},
        {"<font color='#ff0000'>red</font>", "red"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewsPanel::plainText(c.html), c.plain) << c.html;
    }
}

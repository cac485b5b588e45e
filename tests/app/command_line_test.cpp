/*
 * Feeds argument lists to CommandLine::parse and checks what it makes of them: which books to open
 * and at which page, a failure, or the help text. The parse() helper turns Qt strings into the
 * argc and argv a program gets, with a fixed working directory. A table holds the ways of naming a
 * page, and a second test covers the missing value and the help.
 */
#include "app/command_line.h"
#include "data/notes_markdown.h"

#include <gtest/gtest.h>

#include <QByteArrayList>

namespace {

CommandLine parse(const QStringList& arguments) {
    // Stands for the program's own name, which comes first in argv and is not a file to open.
    QByteArrayList bytes{"lekto"};
    for (const QString& argument : arguments)
        bytes << argument.toUtf8();
    // These pointers lead into the arrays in bytes, so the list must be complete before they are
    // taken and must live until the parse is done.
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    // Relative paths are resolved against this folder, so "sub/../f.pdf" is expected as
    // "/work/here/f.pdf".
    return CommandLine::parse(int(argv.size()), argv.data(), QStringLiteral("/work/here"));
}

struct PageCase {
    const char* name;
    QStringList arguments;
    QList<std::pair<QString, int>> opened; // path and page (0: where it was left)
};

// What the window is asked to open, for each way of naming a page: --page for the plain files
// without a page of their own, the PDF open parameter of a file link (other parameters beside
// it ignored), and pages that are no page at all, for which the book opens where it was left.
TEST(CommandLineTest, FilesOpenAtThePageAskedFor) {
    // Has spaces, Chinese characters and a "#", which would start the fragment if the link did not
    // encode it. The last case checks that the path survives the way through a link and back.
    const QString spaced = QStringLiteral("/tmp/读书 笔记/my book#1.pdf");
    // Page 0 in the expected pairs means that no usable page was given. 99999999999 is such a
    // case, as it is beyond the 2147483647 a 32-bit int can hold.
    const PageCase cases[] = {
        {"page before", {"--page", "12", "f.pdf"}, {{"/work/here/f.pdf", 12}}},
        {"page after", {"sub/../f.pdf", "--page", "12"}, {{"/work/here/f.pdf", 12}}},
        {"page with equals", {"--page=7", "/books/f.pdf"}, {{"/books/f.pdf", 7}}},
        {"every plain file",
         {"--page", "3", "a.pdf", "b.pdf"},
         {{"/work/here/a.pdf", 3}, {"/work/here/b.pdf", 3}}},
        {"no page", {"f.pdf"}, {{"/work/here/f.pdf", 0}}},
        {"page zero", {"--page", "0", "f.pdf"}, {{"/work/here/f.pdf", 0}}},
        {"page not a number", {"--page", "twelve", "f.pdf"}, {{"/work/here/f.pdf", 0}}},
        {"page below one", {"--page=-3", "f.pdf"}, {{"/work/here/f.pdf", 0}}},
        {"page too big for a number",
         {"--page", "99999999999", "f.pdf"},
         {{"/work/here/f.pdf", 0}}},
        {"link", {"file:///books/f.pdf#page=12"}, {{"/books/f.pdf", 12}}},
        {"link with zoom", {"file:///books/f.pdf#page=12&zoom=200"}, {{"/books/f.pdf", 12}}},
        {"link with zoom first",
         {"file:///books/f.pdf#zoom=200,0,0&page=5"},
         {{"/books/f.pdf", 5}}},
        {"link to a named place", {"file:///books/f.pdf#nameddest=intro"}, {{"/books/f.pdf", 0}}},
        {"link without fragment", {"file:///books/f.pdf"}, {{"/books/f.pdf", 0}}},
        {"link page zero", {"file:///books/f.pdf#page=0"}, {{"/books/f.pdf", 0}}},
        {"link page not a number", {"file:///books/f.pdf#page=x"}, {{"/books/f.pdf", 0}}},
        {"link page wins over --page",
         {"--page", "3", "file:///books/f.pdf#page=9", "g.pdf"},
         {{"/books/f.pdf", 9}, {"/work/here/g.pdf", 3}}},
        {"link without page takes --page",
         {"--page", "3", "file:///books/f.pdf"},
         {{"/books/f.pdf", 3}}},
        {"relative link", {"file:sub/f.pdf#page=2"}, {{"/work/here/sub/f.pdf", 2}}},
        {"link the notes write", {NotesMarkdown::pageLink(spaced, 4)}, {{spaced, 4}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine command = parse(c.arguments);
        ASSERT_EQ(command.action, CommandLine::Action::run) << command.text.toStdString();
        QList<std::pair<QString, int>> opened;
        // Made into plain pairs so that one comparison covers paths, pages, number and order of
        // the books.
        for (const BookToOpen& book : command.books)
            opened << std::pair{book.path, book.page};
        EXPECT_EQ(opened, c.opened);
    }
}

TEST(CommandLineTest, APageOptionWithoutValueFailsAndHelpNamesIt) {
    const CommandLine missing = parse({"f.pdf", "--page"});
    EXPECT_EQ(missing.action, CommandLine::Action::fail);
    EXPECT_TRUE(missing.text.contains(QStringLiteral("page")));

    const CommandLine help = parse({"--help"});
    EXPECT_EQ(help.action, CommandLine::Action::showHelp);
    EXPECT_TRUE(help.text.contains(QStringLiteral("--page N")));
    EXPECT_TRUE(help.text.contains(QStringLiteral("#page=N")));
}

} // namespace

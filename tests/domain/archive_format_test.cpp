/*
 * Checks the JSON form of an archive in both directions. A table of cases edits a small valid
 * document or supplies whole text, and each case must either fail with a telling message or read
 * into an archive whose text reads back the same. Other tests compare an archive built in code
 * with a stored fixture, and check how paints, marker kinds and numbers that are not finite are
 * written. Strokes take their timestamp from the moment of reading, so tests that compare the text
 * of a read archive first set it to a fixed value.
 */
#include "domain/models/archive.h"
#include "utils/logger.h"

#include "support/test_paths.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <functional>
#include <limits>

namespace {

// A file that cannot be opened fails the test without stopping it, since ASSERT macros need a
// function that returns void. The caller then gets empty bytes.
QByteArray fixture(const QString& name) {
    QFile file(test_paths::data(QStringLiteral("archives/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A small valid archive: one pen stroke on page 3 and one highlight on page 1.
ordered_json baseDocument() {
    // The member order matters, and ordered_json keeps it when the document is dumped:
    // SamePageNameTwice cuts its text on the understanding that strokes comes last and that the
    // final closing bracket ends the list of page 3.
    return ordered_json::parse(R"({
      "version": 0,
      "dateCreated": "2025-03-01T14:05:09.123456",
      "dateModified": "2025-03-01T14:05:09.123456",
      "markers": {"1": [{"timestamp": "2025-03-01 14:06:00.000",
                         "paint": {"color": 4294961979, "style": "PaintingStyle.fill",
                                   "strokeWidth": 0.0, "alpha": 178},
                         "points": [], "pageNumber": 1, "tool": {"type": "highlight"}}]},
      "strokes": {"3": [{"paint": {"color": 4280391411, "style": "PaintingStyle.stroke",
                                   "strokeWidth": 1.5, "alpha": 255},
                         "points": [[1.0, 2.0], [3.0, 4.0], [5.0, 6.0]], "pageNumber": 3,
                         "tool": {"type": "pen"}, "timestamp": 1}]}
    })");
}

// Returns a reference into the document, so an edit made through it changes the document itself.
// Page 3 must still hold its stroke at that point.
ordered_json& stroke(ordered_json& doc) {
    return doc["strokes"]["3"][0];
}
ordered_json& marker(ordered_json& doc) {
    return doc["markers"]["1"][0];
}

// The input comes either from edit or from text. When text is set, edit is not called, which is
// why those cases pass nullptr for it. The error is searched for as a part of the exception's
// message, so one telling word is enough, and check runs only after a successful read.
struct ReaderCase {
    const char* name;
    std::function<void(ordered_json&)> edit; // applied to baseDocument()
    const char* error;                       // empty: the read succeeds
    std::function<void(const Archive&)> check = nullptr;
    std::function<QByteArray()> text = nullptr; // the whole text instead of an edited document
};

QByteArray raw(const char* text) {
    return text;
}

// The list is dereferenced unchecked, so the page must exist and hold a stroke. The result refers
// into the archive's list, and the archive has to outlive it.
const StrokePtr& onlyStroke(const Archive& a, int page) {
    return a.strokes.list(page)->first();
}

// Each name becomes part of a test name in the instantiation below, so it must be unique and made
// of letters, digits and underscores only.
const ReaderCase kReaderCases[] = {
    {"BaseDocument", [](ordered_json&) {}, "",
     [](const Archive& a) {
         EXPECT_EQ(a.strokes.pages(), QList<int>{3});
         EXPECT_EQ(a.markers.pages(), QList<int>{1});
         EXPECT_EQ(onlyStroke(a, 3)->points.size(), 3);
         EXPECT_EQ(onlyStroke(a, 3)->tool->type(), ToolType::pen);
     }},
    {"NotJson", nullptr, "parse error", nullptr, [] { return raw("{\"markers\": "); }},
    {"JsonArray", nullptr, "expected a JSON object", nullptr, [] { return raw("[]"); }},
    {"JsonString", nullptr, "expected a JSON object", nullptr, [] { return raw("\"a\""); }},
    {"DeeplyNested", nullptr, "nested too deeply", nullptr,
     [] { return QByteArray(200000, '[') + QByteArray(200000, ']'); }},
    {"DeeplyNestedInsideStroke", nullptr, "nested too deeply", nullptr,
     [] {
         // dump without an indent writes no spaces, so the search text must have none either. Only
         // the stroke has page number 3, the marker being on page 1, so a single place is
         // replaced.
         QByteArray text = QByteArray::fromStdString(baseDocument().dump());
         return text.replace("\"pageNumber\":3",
                             "\"pageNumber\":" + QByteArray(100000, '[') + QByteArray(100000, ']'));
     }},
    {"InvalidUtf8", nullptr, "parse error", nullptr,
     [] {
         // The byte C3 announces a character of two bytes, but 28 cannot be the second one, so the
         // text is not valid UTF-8.
         QByteArray text = QByteArray::fromStdString(baseDocument().dump());
         return text.replace("highlight", "high\xC3\x28light");
     }},
    {"MissingMarkers", [](ordered_json& d) { d.erase("markers"); }, "markers"},
    {"MarkersNotObject", [](ordered_json& d) { d["markers"] = ordered_json::array(); }, "markers"},
    {"MissingStrokes", [](ordered_json& d) { d.erase("strokes"); }, "",
     [](const Archive& a) { EXPECT_TRUE(a.strokes.isEmpty()); }},
    {"NullStrokes", [](ordered_json& d) { d["strokes"] = nullptr; }, "",
     [](const Archive& a) { EXPECT_TRUE(a.strokes.isEmpty()); }},
    {"MissingDateCreated", [](ordered_json& d) { d.erase("dateCreated"); }, "dateCreated"},
    {"DateCreatedNotADate", [](ordered_json& d) { d["dateCreated"] = "yesterday"; }, "dateCreated"},
    {"DateCreatedOutOfRange", [](ordered_json& d) { d["dateCreated"] = "2025-13-45T99:99:99"; },
     "dateCreated"},
    {"DateCreatedBeyondMicroseconds",
     [](ordered_json& d) { d["dateCreated"] = "+427000-01-01T00:00:00Z"; }, "dateCreated"},
    {"LocalDateBeyondMicroseconds",
     [](ordered_json& d) { marker(d)["timestamp"] = "-427000-01-01 00:00:00"; }, "timestamp"},
    {"DateCreatedWithSpace", [](ordered_json& d) { d["dateCreated"] = "2025-03-01 14:05:09.5"; },
     "",
     [](const Archive& a) {
         // The fraction .5 means 500 milliseconds and is written with three digits. The space
         // accepted between date and time comes out as T.
         EXPECT_EQ(a.dateCreated.toIso8601String(), QStringLiteral("2025-03-01T14:05:09.500"));
     }},
    {"NullDateModified", [](ordered_json& d) { d["dateModified"] = nullptr; }, "",
     [](const Archive& a) { EXPECT_FALSE(a.dateModified); }},
    {"MissingDateModified", [](ordered_json& d) { d.erase("dateModified"); }, "",
     [](const Archive& a) { EXPECT_FALSE(a.dateModified); }},
    {"VersionIgnored", [](ordered_json& d) { d["version"] = "seven"; }, "",
     [](const Archive& a) { EXPECT_EQ(a.version, 0); }},
    {"NestedIgnoredMemberWithinReason",
     [](ordered_json& d) {
         // Wraps the number in twenty arrays. The depth limit that refuses the deeply nested texts
         // above must leave room for this much, even in a member whose value is ignored.
         ordered_json deep = 1;
         for (int i = 0; i < 20; ++i)
             deep = ordered_json::array({deep});
         d["version"] = deep;
     },
     ""},
    {"IntegerStrokeWidth", [](ordered_json& d) { stroke(d)["paint"]["strokeWidth"] = 2; },
     "strokeWidth"},
    {"RealStrokeWidth", [](ordered_json& d) { stroke(d)["paint"]["strokeWidth"] = 2.0; }, "",
     [](const Archive& a) { EXPECT_EQ(onlyStroke(a, 3)->paint.strokeWidth, 2.0f); }},
    {"StrokeWidthBeyondFloat", [](ordered_json& d) { stroke(d)["paint"]["strokeWidth"] = 1e300; },
     "strokeWidth"},
    {"AlphaReplacesColourAlpha", [](ordered_json& d) { stroke(d)["paint"]["alpha"] = 0; }, "",
     [](const Archive& a) { EXPECT_EQ(onlyStroke(a, 3)->paint.color, 0x002196F3u); }},
    {"AlphaOutOfRange", [](ordered_json& d) { stroke(d)["paint"]["alpha"] = 256; }, "alpha"},
    {"AlphaReal", [](ordered_json& d) { stroke(d)["paint"]["alpha"] = 255.0; }, "alpha"},
    {"ColourReal", [](ordered_json& d) { stroke(d)["paint"]["color"] = 4280391411.0; }, "color"},
    {"ColourNegative", [](ordered_json& d) { stroke(d)["paint"]["color"] = -1; }, "color"},
    {"ColourBeyond32Bits", [](ordered_json& d) { stroke(d)["paint"]["color"] = 4294967296LL; },
     "color"},
    {"UnknownPaintStyle",
     [](ordered_json& d) { stroke(d)["paint"]["style"] = "PaintingStyle.stroke2"; }, "No element"},
    {"MissingPaint", [](ordered_json& d) { stroke(d).erase("paint"); }, "paint"},
    {"RealPageNumber", [](ordered_json& d) { stroke(d)["pageNumber"] = 3.0; }, "pageNumber"},
    {"TextPageNumber", [](ordered_json& d) { stroke(d)["pageNumber"] = "3"; }, "pageNumber"},
    {"PageNumberBeyondInt", [](ordered_json& d) { stroke(d)["pageNumber"] = 4294967296LL; },
     "pageNumber"},
    {"StrokeTimestampIgnored", [](ordered_json& d) { stroke(d)["timestamp"] = "noon"; }, ""},
    {"IntegerPoints",
     [](ordered_json& d) {
         // Coordinates may be integers or reals, unlike strokeWidth, where 2 is refused and 2.0 is
         // read.
         stroke(d)["points"] = {{1, 2}, {3, 4}};
     },
     "", [](const Archive& a) { EXPECT_EQ(onlyStroke(a, 3)->points.last(), QPointF(3, 4)); }},
    {"ExtraPointElementsIgnored",
     [](ordered_json& d) {
         stroke(d)["points"] = {{1, 2, 9}};
     },
     "",
     [](const Archive& a) { EXPECT_EQ(onlyStroke(a, 3)->points, QList<QPointF>{QPointF(1, 2)}); }},
    {"PointWithOneElement", [](ordered_json& d) { stroke(d)["points"] = {{1}}; }, "points"},
    {"PointWithText",
     [](ordered_json& d) {
         stroke(d)["points"] = {{1, "2"}};
     },
     "points"},
    {"PointsNotArray", [](ordered_json& d) { stroke(d)["points"] = "1,2"; }, "points"},
    {"PointBeyondDouble", nullptr, "number overflow", nullptr,
     [] {
         // The number is put into the text because no double could carry it through an edited
         // document: the largest is about 1.8e308.
         QByteArray text = QByteArray::fromStdString(baseDocument().dump());
         return text.replace("[1.0,2.0]", "[1e400,2.0]");
     }},
    {"LassoStroke",
     [](ordered_json& d) {
         // The JSON library turns a list of pairs that each begin with a string into an object,
         // here {"type": "lasso"}. The number pairs in the point cases become arrays instead.
         stroke(d)["tool"] = {{"type", "lasso"}};
     },
     "Unknown tool type: lasso"},
    {"EraserStroke",
     [](ordered_json& d) {
         stroke(d)["tool"] = {{"type", "eraser"}};
     },
     "Unknown tool type: eraser"},
    {"UnknownToolType",
     [](ordered_json& d) {
         stroke(d)["tool"] = {{"type", "brush"}};
     },
     "Unknown tool type: brush"},
    {"MissingToolType", [](ordered_json& d) { stroke(d)["tool"] = ordered_json::object(); },
     "Unknown tool type: null"},
    {"PenExtraMembersIgnored", [](ordered_json& d) { stroke(d)["tool"]["shapeType"] = 5; }, ""},
    {"ShapeWithoutFill",
     [](ordered_json& d) {
         stroke(d)["tool"] = {{"type", "shape"}, {"shapeType", "star"}};
     },
     "",
     [](const Archive& a) {
         // A cast to a reference throws when the tool is of another kind, so the test fails here
         // instead of going on with a null pointer.
         const auto& shape = dynamic_cast<const Shape&>(*onlyStroke(a, 3)->tool);
         EXPECT_EQ(shape.shapeType, ShapeType::star);
         EXPECT_FALSE(shape.fillPaint);
     }},
    {"UnknownShapeType",
     [](ordered_json& d) {
         stroke(d)["tool"] = {{"type", "shape"}, {"shapeType", "hexagon"}};
     },
     "No element"},
    {"ShapeFillPaintBroken",
     [](ordered_json& d) {
         // A missing fill is fine, as in ShapeWithoutFill, but one that is present must be a whole
         // paint. The value 7 has no members, and the read fails over the colour.
         stroke(d)["tool"] = {{"type", "shape"}, {"shapeType", "circle"}, {"fillPaint", 7}};
     },
     "color"},
    {"TextWithIntegerFontSize",
     [](ordered_json& d) {
         // The colour is present and in range, which leaves the integer 14 as the only reason to
         // fail. The next case has 14.0 and no colour, so there the colour is the only reason.
         stroke(d)["tool"] = {{"type", "text"}, {"text", "a"}, {"fontSize", 14}, {"color", 0}};
     },
     "fontSize"},
    {"TextWithoutColour",
     [](ordered_json& d) {
         stroke(d)["tool"] = {{"type", "text"}, {"text", "a"}, {"fontSize", 14.0}};
     },
     "color"},
    {"ImageWithIntegerWidth",
     [](ordered_json& d) {
         // The height is a proper real, so the message has to name the width.
         stroke(d)["tool"] = {{"type", "image"},
                              {"imagePath", "a.png"},
                              {"imageSize", {{"width", 40}, {"height", 20.0}}}};
     },
     "width"},
    {"UnknownMarkerType",
     [](ordered_json& d) {
         marker(d)["tool"] = {{"type", "squiggly"}};
     },
     "Unknown tool type"},
    {"PenAsMarkerType",
     [](ordered_json& d) {
         // A pen is a valid tool for a stroke but not for a marker: the two accept different sets
         // of types. The marker message also leaves out the type it met.
         marker(d)["tool"] = {{"type", "pen"}};
     },
     "Unknown tool type"},
    {"UnknownUnderlineStyle",
     [](ordered_json& d) {
         marker(d)["tool"] = {{"type", "underline"}, {"style", "double"}};
     },
     "No element"},
    {"MarkerWithoutTimestamp", [](ordered_json& d) { marker(d).erase("timestamp"); }, "timestamp"},
    {"MarkerTimestampWithT", [](ordered_json& d) { marker(d)["timestamp"] = "2025-03-01T14:06"; },
     ""},
    {"MarkerWithoutPoints", [](ordered_json& d) { marker(d).erase("points"); }, "points"},
    {"PageNameNotANumber", [](ordered_json& d) { d["strokes"]["three"] = ordered_json::array(); },
     "three"},
    {"PageNameWithFraction", [](ordered_json& d) { d["markers"]["1.5"] = ordered_json::array(); },
     "1.5"},
    {"PageNameEmpty", [](ordered_json& d) { d["strokes"][""] = ordered_json::array(); },
     "page name"},
    {"PageNameBeyondInt",
     [](ordered_json& d) { d["strokes"]["99999999999"] = ordered_json::array(); }, "page name"},
    {"PageNotArray", [](ordered_json& d) { d["strokes"]["4"] = ordered_json::object(); }, "page 4"},
    // One page under two names: either list alone would lose the other's annotations.
    {"PageNamedTwiceWithLeadingZeros",
     [](ordered_json& d) { d["strokes"]["0003"] = d["strokes"]["3"]; }, "page 3 is listed twice"},
    {"MarkerPageNamedTwice", [](ordered_json& d) { d["markers"]["01"] = d["markers"]["1"]; },
     "page 1 is listed twice"},
    {"PageNameWithLeadingZerosAlone",
     [](ordered_json& d) {
         // The page number comes from the member name, so "007" gives page 7 although the stroke
         // inside still says 3. Leading zeros are refused only when another name gives the same
         // page.
         d["strokes"]["007"] = d["strokes"]["3"];
         d["strokes"].erase("3");
     },
     "", [](const Archive& a) { EXPECT_EQ(a.strokes.pages(), QList<int>{7}); }},
    // The JSON library would keep one of two equal member names without a word.
    {"SamePageNameTwice", nullptr, "\"3\" is given twice", nullptr,
     [] {
         QByteArray text = QByteArray::fromStdString(baseDocument().dump());
         // 11 is the length of the searched text, so at points to the opening quote of "3". The
         // copied piece runs up to the bracket that closes the list of page 3, and putting it back
         // after a comma gives {"3":[...],"3":[...]}.
         const qsizetype at = text.indexOf("\"strokes\":{") + 11;
         const QByteArray page = text.mid(at, text.lastIndexOf(']') + 1 - at);
         return text.insert(text.lastIndexOf(']') + 1, ',' + page);
     }},
    {"SameTopLevelMemberTwice", nullptr, "\"markers\" is given twice", nullptr,
     [] {
         QByteArray text = QByteArray::fromStdString(baseDocument().dump());
         // Position 1 is just behind the opening brace, so the empty markers come before the real
         // ones.
         return text.insert(1, "\"markers\":{},");
     }},
    {"SameMemberTwiceInAManyMemberObject", nullptr, "\"x20\" is given twice", nullptr,
     [] {
         QByteArray text = QByteArray::fromStdString(baseDocument().dump());
         QByteArray extra;
         // Adds x0 to x39 and then x20 once more. Nineteen other names stand between the two, so
         // comparing neighbours would not find the repetition.
         for (int i = 0; i < 40; ++i)
             extra += "\"x" + QByteArray::number(i) + "\":1,";
         return text.insert(1, extra + "\"x20\":2,");
     }},
    {"StrokeListedUnderOtherPage",
     [](ordered_json& d) {
         // Page 2 is added behind page 3, and the expected list {3, 2} shows that pages keep the
         // order of the document and are not sorted. The stroke's own page number 5 is kept as it
         // is, without being matched to the page that lists it.
         d["strokes"]["2"] = d["strokes"]["3"];
         d["strokes"]["2"][0]["pageNumber"] = 5;
     },
     "",
     [](const Archive& a) {
         EXPECT_EQ(a.strokes.pages(), (QList<int>{3, 2}));
         EXPECT_EQ(onlyStroke(a, 2)->pageNumber, 5);
     }},
    {"SecondStrokeBreaksWholeRead",
     [](ordered_json& d) {
         // The valid stroke comes first on page 9, so the read has already accepted some strokes
         // when it meets the broken one. It must still fail as a whole and not return what it has
         // so far.
         ordered_json broken = stroke(d);
         broken["tool"]["type"] = "lasso";
         d["strokes"]["9"] = ordered_json::array({stroke(d), broken});
     },
     "Unknown tool type: lasso"},
};

// The archive's text with every stroke's time of reading set to zero.
QByteArray withoutStrokeTimes(const Archive& archive) {
    // The archive is const, but its strokes are reached through shared pointers, so this changes
    // the caller's strokes as well.
    for (const auto& [page, strokes] : archive.strokes)
        for (const StrokePtr& s : strokes)
            s->timestamp = 0;
    return archive.toText();
}

class ArchiveReader : public ::testing::TestWithParam<ReaderCase> {};

QByteArray caseText(const ReaderCase& c) {
    if (c.text)
        return c.text();
    // Without a text the case must have an edit, since calling an empty std::function throws. Each
    // call starts from a new base document, so no case sees the edits of another.
    ordered_json doc = baseDocument();
    c.edit(doc);
    return QByteArray::fromStdString(doc.dump());
}

TEST_P(ArchiveReader, ReadsOrFailsAsAWhole) {
    const ReaderCase& c = GetParam();
    const QByteArray text = caseText(c);
    std::string error;
    std::optional<Archive> archive;
    try {
        // When fromText throws, the assignment does not happen and archive stays empty, which is
        // what the failing cases test at the end.
        archive = Archive::fromText(text);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (std::string_view(c.error).empty()) {
        ASSERT_TRUE(archive) << error;
        if (c.check)
            c.check(*archive);
        // Whatever reads must write text that reads again to the same archive.
        const QByteArray written = withoutStrokeTimes(*archive);
        // Compares the texts of a first and a second writing. The stroke times are set to zero on
        // both sides because each read stamps its own.
        EXPECT_EQ(withoutStrokeTimes(Archive::fromText(written)), written);
        return;
    }
    EXPECT_FALSE(archive);
    EXPECT_NE(error.find(c.error), std::string::npos) << "error was: " << error;
}

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveReader, ::testing::ValuesIn(kReaderCases),
                         [](const auto& test) { return std::string(test.param.name); });

// These messages are compared in full, while the table above looks only for a part. "Unknown tool
// type" alone would be found in the stroke message, which names the type, and in the marker
// message, which does not.
TEST(ArchiveReaderMessages, AreTheStoredOnes) {
    const struct {
        std::function<void(ordered_json&)> edit;
        const char* message;
    } cases[] = {
        {[](ordered_json& d) {
             stroke(d)["tool"] = {{"type", "ruler"}};
         },
         "Unknown tool type: ruler"},
        {[](ordered_json& d) {
             marker(d)["tool"] = {{"type", "ruler"}};
         },
         "Unknown tool type"},
        {[](ordered_json& d) { stroke(d)["paint"]["style"] = "dots"; }, "No element"},
    };
    for (const auto& c : cases) {
        ordered_json doc = baseDocument();
        c.edit(doc);
        try {
            Archive::fromJson(doc);
            ADD_FAILURE() << "read did not fail: " << c.message;
        } catch (const ArchiveFormatError& e) {
            // Only ArchiveFormatError is caught, so a read that fails with an unrelated exception
            // fails the test too.
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The reference archive built in code, with fixed timestamps.
Archive referenceArchive() {
    // The parsed value is dereferenced unchecked, so only texts that parse may be passed.
    const auto date = [](const char* text) { return *DateTime::parse(QString::fromLatin1(text)); };
    Archive archive(date("2025-03-01T14:05:09.123456"), date("2025-03-02T08:00:00"));
    const auto paint = [](QRgb color, PaintingStyle style, float width) {
        return Paint{color, style, width};
    };
    const auto addMarker = [&](int page, const char* time, Paint p, QList<QPointF> points,
                               std::shared_ptr<MarkerTool> tool) {
        auto m = std::make_shared<Marker>();
        m->timestamp = date(time);
        m->paint = p;
        m->pageNumber = page;
        m->points = std::move(points);
        m->tool = std::move(tool);
        archive.markers.append(page, m);
    };
    addMarker(1, "2025-03-01 14:06:00.5", paint(0xB2FFEB3B, PaintingStyle::fill, 0),
              {QPointF(72, 700.5), QPointF(300.25, 688)}, std::make_shared<HighlightMarkerTool>());
    addMarker(1, "2025-03-01 14:07", paint(0xFF2196F3, PaintingStyle::stroke, 0.8f), {},
              std::make_shared<UnderlineMarkerTool>(UnderlineStyle::wavy));
    addMarker(4, "2025-03-01 14:08:00.000123", paint(0xFFF44336, PaintingStyle::fill, 0.8f), {},
              std::make_shared<StrikethroughMarkerTool>());

    // Takes the page that lists the stroke and the stroke's own page separately, because the
    // format allows them to differ.
    const auto addStroke = [&](int listPage, int ownPage, Paint p, QList<QPointF> points,
                               std::shared_ptr<Tool> tool) {
        auto s = std::make_shared<Stroke>(points, ownPage, p, std::move(tool));
        // Replaces whatever time the stroke was made with, so that the text is the same on each
        // run. RewritesAReadArchiveUnchangedButForStrokeTimes puts the same number back and has to
        // be changed together with it.
        s->timestamp = 1740837909123;
        archive.strokes.append(listPage, s);
    };
    // The division is done in double and then narrowed. The float nearest to 4/3 is written as
    // 1.3333333730697632, as WritesAlphaTwiceAndWidthsWidened shows.
    const float penWidth = float(2 / 1.5);
    addStroke(3, 3, paint(0xFF2196F3, PaintingStyle::stroke, penWidth),
              {QPointF(10, 20), QPointF(30.5, 40.25), QPointF(50, 60)}, std::make_shared<Pen>());
    // Page 2 is first used after page 3, and this stroke belongs to page 5 while being listed
    // under 2, so the reference covers both irregular situations.
    addStroke(2, 5, paint(0x80FFEB3B, PaintingStyle::stroke, 12), {QPointF(0, 0), QPointF(100, 0)},
              std::make_shared<MTool>());
    const Paint black = paint(0xFF000000, PaintingStyle::stroke, 2);
    // One shape with a fill and, after it, one without, so that both forms of the tool are
    // written.
    addStroke(
        2, 2, black, {QPointF(10, 10), QPointF(60, 40)},
        std::make_shared<Shape>(ShapeType::rectangle, paint(0x4D4CAF50, PaintingStyle::fill, 0)));
    addStroke(2, 2, black, {QPointF(10, 10), QPointF(60, 40)},
              std::make_shared<Shape>(ShapeType::arrow));
    const Paint text = paint(0xFF000000, PaintingStyle::fill, 1);
    // The text has characters outside ASCII and a line break, which JSON allows in a string only
    // as an escape.
    addStroke(2, 2, text, {QPointF(20, 30)},
              std::make_shared<TextTool>(QStringLiteral("批注 note\nline two"), 14, 0xFF000000));
    addStroke(2, 2, text, {QPointF(5, 5)},
              std::make_shared<ImageTool>(QStringLiteral("figure.png"), QSizeF(40, 20.5)));
    return archive;
}

TEST(ArchiveWriter, WritesTheReferenceArchiveExactly) {
    // Spacing, member order and the form of numbers all count here, so a change to
    // referenceArchive or to the writer needs the same change in the fixture.
    EXPECT_EQ(QString::fromUtf8(referenceArchive().toText()),
              QString::fromUtf8(fixture(QStringLiteral("reference.json"))));
}

TEST(ArchiveWriter, RewritesAReadArchiveUnchangedButForStrokeTimes) {
    const QByteArray reference = fixture(QStringLiteral("reference.json"));
    // The two clock readings enclose the read. Both bounds are inclusive because the read can
    // begin and end within one millisecond.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    Archive archive = Archive::fromText(reference);
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    for (const auto& [page, strokes] : archive.strokes)
        for (const StrokePtr& s : strokes) {
            // A stroke read back carries the time of reading.
            EXPECT_GE(s->timestamp, before);
            EXPECT_LE(s->timestamp, after);
            s->timestamp = 1740837909123;
        }
    EXPECT_EQ(archive.toText(), reference);
}

TEST(ArchiveWriter, EmptyArchiveHasEmptyMapsAndReadsBackEqual) {
    const QByteArray text = fixture(QStringLiteral("no_annotations.json"));
    const Archive archive = Archive::fromText(text);
    EXPECT_TRUE(archive.markers.isEmpty());
    EXPECT_TRUE(archive.strokes.isEmpty());
    EXPECT_EQ(archive.toText(), text);

    const Archive fresh = Archive::create();
    const ordered_json json = fresh.toJson();
    // An empty map is written as an object and not left out, because the reader refuses a document
    // without markers.
    EXPECT_EQ(json["markers"], ordered_json::object());
    EXPECT_EQ(json["strokes"], ordered_json::object());
    EXPECT_EQ(Archive::fromJson(json).toJson(), json);
}

TEST(ArchiveWriter, DropsInMemoryPaintSettings) {
    // Cap, join and blend mode are set to values other than those expected after reading, so the
    // checks would notice if one of them passed through the JSON. Colour and width must survive.
    Paint round{0xFF2196F3,   PaintingStyle::stroke, 3,
                Qt::RoundCap, Qt::RoundJoin,         QPainter::CompositionMode_Multiply};
    const Stroke pen({QPointF(1, 1), QPointF(9, 9)}, 1, round, std::make_shared<Pen>());
    const StrokePtr back = Stroke::fromJson(pen.toJson());
    EXPECT_EQ(back->paint.cap, Qt::FlatCap);
    EXPECT_EQ(back->paint.join, Qt::MiterJoin);
    EXPECT_EQ(back->paint.blendMode, QPainter::CompositionMode_SourceOver);
    EXPECT_EQ(back->paint.color, round.color);
    EXPECT_EQ(back->paint.strokeWidth, round.strokeWidth);
}

TEST(ArchiveWriter, WritesAlphaTwiceAndWidthsWidened) {
    // The top byte of the colour repeats the alpha: 0xB2FFEB3B is 3003116347, and B2 is 178. The
    // width is a float written with the digits of a double, so 0.8f becomes 0.800000011920929.
    // Narrowing that on reading gives the same float again, which lets the paints be compared for
    // equality.
    const struct {
        Paint paint;
        const char* json;
    } cases[] = {
        {{0xB2FFEB3B, PaintingStyle::fill, 0},
         R"({"color":3003116347,"style":"PaintingStyle.fill","strokeWidth":0.0,"alpha":178})"},
        {{0x00112233, PaintingStyle::stroke, 2},
         R"({"color":1122867,"style":"PaintingStyle.stroke","strokeWidth":2.0,"alpha":0})"},
        {{0xFF2196F3, PaintingStyle::stroke, float(2 / 1.5)},
         R"({"color":4280391411,"style":"PaintingStyle.stroke","strokeWidth":1.3333333730697632,"alpha":255})"},
        {{0x80000000, PaintingStyle::stroke, 0.8f},
         R"({"color":2147483648,"style":"PaintingStyle.stroke","strokeWidth":0.800000011920929,"alpha":128})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PaintJson::toJson(c.paint).dump(), c.json);
        EXPECT_EQ(PaintJson::fromJson(ordered_json::parse(c.json)), c.paint) << c.json;
    }
}

TEST(ArchiveWriter, MarkerKindsReadBackAsTheSameKind) {
    const std::shared_ptr<MarkerTool> tools[] = {
        std::make_shared<HighlightMarkerTool>(),
        std::make_shared<UnderlineMarkerTool>(UnderlineStyle::solid),
        std::make_shared<UnderlineMarkerTool>(UnderlineStyle::dashed),
        std::make_shared<UnderlineMarkerTool>(UnderlineStyle::dotted),
        std::make_shared<UnderlineMarkerTool>(UnderlineStyle::wavy),
        std::make_shared<StrikethroughMarkerTool>(),
    };
    for (const auto& tool : tools) {
        Marker m;
        m.timestamp = DateTime::now();
        m.pageNumber = 7;
        m.tool = tool;
        const ordered_json json = m.toJson();
        const MarkerPtr back = Marker::fromJson(json);
        EXPECT_EQ(back->tool->type(), tool->type()) << json.dump();
        // The cast gives null for highlight and strikethrough, so the style is compared only for
        // underlines. The cast of the read tool is dereferenced and relies on the kind having come
        // back right.
        if (auto underline = std::dynamic_pointer_cast<UnderlineMarkerTool>(tool)) {
            EXPECT_EQ(std::dynamic_pointer_cast<UnderlineMarkerTool>(back->tool)->style,
                      underline->style);
        }
        EXPECT_EQ(back->timestamp, m.timestamp);
        EXPECT_FALSE(back->textRanges);
    }
}

} // namespace

// JSON has no NaN or infinity: such an annotation is left out with an error in the log instead
// of reaching the file as null, which would make the whole file unreadable.
TEST(ArchiveWriter, LeavesOutAnnotationsWithNumbersThatAreNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Paint ink{0xFF2196F3, PaintingStyle::stroke, 2};
    auto pen = [&](QList<QPointF> points, Paint paint) {
        return std::make_shared<Stroke>(std::move(points), 1, paint, std::make_shared<Pen>());
    };
    // The bad number sits in turn in a point, in the paint and in the tool, so checking the points
    // alone would not be enough. Each case has exactly one annotation to leave out.
    const struct {
        const char* name;
        StrokePtr stroke;
    } cases[] = {
        {"NaN point", pen({{1, 1}, {nan, 2}}, ink)},
        {"infinite point", pen({{inf, 1}}, ink)},
        {"infinite width", pen({{1, 1}}, Paint{0xFF000000, PaintingStyle::stroke, float(inf)})},
        {"NaN font size", std::make_shared<Stroke>(
                              QList<QPointF>{{1, 1}}, 1, ink,
                              std::make_shared<TextTool>(QStringLiteral("x"), nan, 0xFF000000))},
    };
    for (const auto& c : cases) {
        Archive archive = Archive::create();
        // A valid stroke on the same page shows that only the bad one is dropped, and not the page
        // or the archive.
        const StrokePtr good = pen({{3, 4}}, ink);
        archive.strokes.append(1, good);
        archive.strokes.append(1, c.stroke);
        QStringList logged;
        // The sink refers to the local list logged, so it has to be replaced before the round ends
        // and the list is destroyed.
        logger().setSink([&](LogLevel level, const QString& entry) {
            if (level == LogLevel::error)
                logged << entry;
        });
        const QByteArray text = archive.toText();
        logger().setSink({});
        EXPECT_FALSE(text.contains("null,") || text.contains("[null") || text.contains("null]"))
            << c.name;
        const Archive back = Archive::fromText(text);
        // Stops the test if the page does not hold exactly one stroke, since first on an empty
        // list is not allowed.
        ASSERT_EQ(back.strokes.list(1)->size(), 1) << c.name;
        EXPECT_EQ(back.strokes.list(1)->first()->points, good->points) << c.name;
        ASSERT_EQ(logged.size(), 1) << c.name;
        EXPECT_TRUE(logged.first().contains(QStringLiteral("not finite"))) << c.name;
    }
}

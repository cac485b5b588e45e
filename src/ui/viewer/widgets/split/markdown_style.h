#pragma once

class QTextDocument;

// Gives a document made from Markdown the viewer's look: headings 24/20/18 bold, body text 16,
// tables 14 with grey hairlines and bold heads, code on light grey, quotes grey and italic on a
// grey wash, rules in grey.
void styleMarkdownDocument(QTextDocument& document);

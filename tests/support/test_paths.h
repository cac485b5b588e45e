#pragma once

#include <QString>

// Where the tests find their inputs.
namespace test_paths {

// ../shared/corpus beside the checkout: real and broken PDFs, read only.
QString corpus(const QString& relative);
// tests/data: small fixtures written for these tests.
QString data(const QString& relative);
// The private home directory the test main made for this process.
QString home();

} // namespace test_paths

// Test-main services.
#pragma once

#include <QString>

// The next Qt warning containing `fragment` is expected and does not fail the test.
void ExpectQtWarning(const QString &fragment);

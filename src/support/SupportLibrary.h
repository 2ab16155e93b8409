#pragma once

#include <QString>
#include <string_view>

class QWidget;
class BugReportWindow;

// The support services behind the Options and Help menus. None reports failure: a browser that
// does not start simply shows nothing.

// Opens the page for feature requests.
void RequestAFeature();
// Opens the manual that comes with the program.
void HelpFile();
// Opens the product's web site.
void Forum();
// Opens the bug-report window, or brings the open one to the front. origin says where the report
// was started ("hlpmenu"); owner is the main window. The window deletes itself when closed.
BugReportWindow* BugReport(std::string_view origin, QWidget* owner);

// Where the manual is: beside the executable, in its installed share folder, or in the source tree
// of a development build. Empty when none is there.
QString ManualPath();

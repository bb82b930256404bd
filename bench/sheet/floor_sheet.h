// The platform's floor: a property sheet whose first page has the controls of
// the Destination Settings page (the library's own dialog template, list
// views with the same columns, image lists and rows) and does for each
// operation only the list view calls that the page cannot do without. Its
// second page has the controls of the Cover Sheet page and does nothing.
#pragma once
#include <windows.h>

#include "tools/common/profile.h"

// Orders the profile's rows by each column's text as the library's page
// does; once, before the floor sheet is shown (that work is the library's,
// not the platform's).
void PrepareFloorSheet(const Profile& profile);
// Shows the floor sheet modally (like GetReciverInfo) for the profile; the
// templates and images come from the library module `faxsheet`.
INT_PTR ShowFloorSheet(HMODULE faxsheet, const Profile& profile);

#pragma once

class CoverLoader;
class DashboardViewModel;

// The application-wide shared state, made on first use and kept until the application object
// goes: the one bookshelf model (over the "bookshelf" preference) and the cover loader.
// UI thread only.
namespace AppScope {

DashboardViewModel* dashboardViewModel();
CoverLoader* coverLoader();
// Drops the shared state; the next use makes it afresh. Done when the application object goes;
// tests call it with no screen using it.
void reset();

} // namespace AppScope

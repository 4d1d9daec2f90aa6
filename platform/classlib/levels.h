// Levels, request and response codes, and the per-thread global request and
// response that window procedures hand each other.
//
// A procedure that starts another one sets globalRequest() (insert, change,
// ...); the started procedure copies it into its window manager and clears
// both globals; when it ends it leaves its response in globalResponse().
#pragma once

namespace cl {

// How serious a result is; methods of the class library return one of these.
// Benign means "carry on"; Fatal from an event handler ends the window;
// Notify from an event handler skips the event's default handling.
enum Level : int { Benign = 0, User = 1, Program = 2, Fatal = 3, Cancel = 4, Notify = 5 };

// Requests (what a form or update procedure is asked to do).
constexpr int InsertRecord = 1;
constexpr int ChangeRecord = 2;
constexpr int DeleteRecord = 3;
constexpr int SelectRecord = 4;
constexpr int ViewRecord = 6;

// Responses.
constexpr int RequestCompleted = 1;
constexpr int RequestCancelled = 2;

// The current runtime thread's global request, response and VCR request.
int& globalRequest();
int& globalResponse();
int& vcrRequest();

}  // namespace cl

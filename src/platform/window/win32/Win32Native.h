#pragma once
// What the neutral form, its resource and the application (Form.h, Application.h) are on Win32:
// the form is a win32::TWin32Form made from the table tools/formgen wrote from the form file, with
// the neutral controls and dialogs wrapped around what it made.

#include "Form.h"
#include "FormTable.h"
#include "Win32Form.h"

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// What kz3_add_form generates for a form file: its table.
struct TFormResource {
    std::span<const form::TRow> Rows;
    std::span<const form::TConnection> Connections;
};

class TNativeForm {
public:
    explicit TNativeForm(const TFormResource& resource)
        : Window(resource.Rows), Connections(resource.Connections) {}

    win32::TWin32Form Window;
    std::span<const form::TConnection> Connections;
    std::vector<std::unique_ptr<TControl>> Controls;
    std::map<std::string, TControl*, std::less<>> ControlNames;
    std::map<std::string, std::unique_ptr<TOpenDialog>, std::less<>> Dialogs;
};

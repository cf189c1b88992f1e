// A recorded blueprint of a machine cluster that the template tool can stamp as a construction site.
#pragma once

class Template {
public:
    Template() = default;
};

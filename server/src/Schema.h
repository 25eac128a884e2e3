// The tables of the server's state file, created on first open.
#pragma once

namespace server {

class Database;

class Schema
{
public:
    // Creates every table and index that is missing; safe to run on every start.
    static void apply(Database& db);
};

} // namespace server

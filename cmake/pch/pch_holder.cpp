// The one source of the targets that hold the precompiled headers (cmake/pch.cmake).

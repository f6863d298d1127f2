// Keeps a module buildable before it has sources of its own.

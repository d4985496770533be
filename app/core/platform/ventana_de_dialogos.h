#pragma once
// The window the toolkit's dialogs (files, printing) open over: the active one, else the application's.
class QWidget;

QWidget* ventanaDeDialogos();

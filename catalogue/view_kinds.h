#pragma once
// Methods of the list view and the tree view, and of the built-in kinds
// that act on one of their entries: ListItem and TreeNode.

#include "catalogue/catalogue.h"

void ListViewGetMethodNames(QStringList& list, bool isWeb);
void ListViewGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ListViewExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void TreeViewGetMethodNames(QStringList& list, bool isWeb);
void TreeViewGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void TreeViewExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void ListItemGetMethodNames(QStringList& list, bool isWeb);
void ListItemGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void ListItemExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

void TreeNodeGetMethodNames(QStringList& list, bool isWeb);
void TreeNodeGetMethodArguments(QStringList& rows, const QString& methodName, bool isWeb);
void TreeNodeExecuteMethod(const QString& methodName, TMethodArgs& args, int count, bool isWeb);

#include <iostream>

int main() { std::cout << "Zadejte jméno postavy: " << std::endl; }

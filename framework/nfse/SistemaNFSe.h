// The office's NFS-e system: a one-byte ordinal (0 = none, 1 to 159 the municipal systems and integrators).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TnDMConexao;

using TnSistemaNFSe = quint8;

// The systems that code outside their own layout tests by number.
namespace nSistemaNFSe
{
inline constexpr TnSistemaNFSe Nenhum = 0;
inline constexpr TnSistemaNFSe Betha = 2;
inline constexpr TnSistemaNFSe NotaControl = 3;
inline constexpr TnSistemaNFSe GinfesGissOnline = 6;
inline constexpr TnSistemaNFSe DSF = 7;
inline constexpr TnSistemaNFSe SP0032 = 30;
inline constexpr TnSistemaNFSe ADM = 36;
inline constexpr TnSistemaNFSe SIGISS = 40;
inline constexpr TnSistemaNFSe IssWeb = 44;
inline constexpr TnSistemaNFSe PR0350 = 74;
inline constexpr TnSistemaNFSe SimplISS = 80;
inline constexpr TnSistemaNFSe BethaVersao2 = 82;
inline constexpr TnSistemaNFSe MGM = 97;
inline constexpr TnSistemaNFSe AracajuSE = 106;
inline constexpr TnSistemaNFSe Softplan = 108;
inline constexpr TnSistemaNFSe Tinus = 153;
inline constexpr TnSistemaNFSe VHSys = 156;
inline constexpr TnSistemaNFSe TecnoSpeed = 159;
inline constexpr int Maior = 159;
} // namespace nSistemaNFSe

// A system's name ("Betha", "SP0032" ...; "Sistema N" for a number without a layout of its own; "Nenhum" for 0).
QString NomeSistemaNFSe(int sistema);
// The cities a system serves, or the kind of service ("integrador"); empty when none is tied to it.
QString CidadesSistemaNFSe(int sistema);
// What a clerk reads and searches in the list: "12 - SC0126 - Itajaí SC", "51 - RS0399", "22 - sem leiaute nesta
// instalação" for a number that nothing serves.
QString DescricaoSistemaNFSe(int sistema);
// The value list of an editor of the system number: "Nenhum=0", "1 - RS0080=1" ... "159 - TecnoSpeed - integrador=159";
// only the numbers this installation serves.
QStringList NomesValoresSistemaNFSe();
// The systems that name the city ("Campinas", "SP") among the cities they serve, accents and letter case aside.
QList<int> SistemasNFSeDaCidade(const QString &municipio, const QString &uf);

// The office's system (CFGESCRITORIO.SISTEMANFSE); 0 when the office has none, no configuration row, or a value
// outside 0..159.
TnSistemaNFSe PegarSistemaNFSeEscritorio(int codigoEscrit, TnDMConexao *con = nullptr);

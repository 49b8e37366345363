// The dispatch table of the NFS-e systems and the creation of their processes and cancellers.
#include "billing/nfse/core/KalvoNFSeFactory.h"

#include "framework/contracts/CriarDMAs.h"
#include "framework/core/GlobalValues.h"
#include "framework/core/Literal.h"

#include <QLoggingCategory>

namespace
{
// The threshold is warning, so the debug line Logar writes stays silent until a logging rule
// enables this category. The text is still kept in gUltimaLinhaLog either way.
Q_LOGGING_CATEGORY(lcNfseFactory, "kalvo.nfse.factory", QtWarningMsg)

QString gUltimaLinhaLog;

// Shorthands of the table: a classic generator, a bridge generator, and the same for consultation and canceller.
TnEntradaFabricaNfse &G(TnEntradaFabricaNfse &e, const char *classe)
{
    e.Gerador = L(classe);
    return e;
}

// Built by the lambda on the first call and constant afterwards. Run-time substitutions are
// therefore not written here; Entrada lays them over the copy it hands out.
const QHash<int, TnEntradaFabricaNfse> &Tabela()
{
    static const QHash<int, TnEntradaFabricaNfse> t = [] {
        QHash<int, TnEntradaFabricaNfse> r;
        // system, classic generator, bridge generator, bridge transmitter, consultation, bridge consultant,
        // classic canceller, bridge canceller
        struct Def {
            // The fields are filled by position, so a row's values must keep the order given
            // above. A name that is empty means the system has no class for that role, which the
            // creators test with isEmpty().
            int s;
            const char *ger, *gp, *tp, *con, *cp, *can, *canp;
        };
        // Each row names either a classic generator or a bridge generator, not both, but the roles
        // are chosen independently: system 47 generates with a classic class and consults through
        // a provider. The number in front must be unique, because the insert below replaces an
        // earlier entry with the same number without any message.
        static const Def defs[] = {
            {1, "TKalvoDPGerarArqRPSRS0080", "", "", "", "", "", ""},
            {2, "TKalvoDPGerarArqRPSBetha", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {3, "TKalvoDPGerarArqRPSNotaControl", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {4, "TKalvoDPGerarArqRPSIpm", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {5, "TKalvoDPGerarArqRPSIpm", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {6, "TKalvoDPGerarArqRPSGinfesGissOnline", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {7, "TKalvoDPGerarArqRPSDSF", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {8, "TKalvoDPGerarArqRPSDueto", "", "", "", "", "", ""},
            {10, "TKalvoDPGerarArqRPSSC0037", "", "", "", "", "", ""},
            {11, "", "TnGeradorLoteJoinvilleSC", "TnTransmitidorLoteJoinvilleSC", "", "TnConsultadorNfseJoinvilleSC",
             "", "TnCanceladorNfseJoinvilleSC"},
            {12, "TKalvoDPGerarArqRPSSC0126", "", "", "TKalvoConsultarLoteRPSSC0126", "", "", ""},
            {13, "TKalvoDPGerarArqRPSPR0094", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {14, "TKalvoDPGerarArqRPSPE0132", "", "", "", "", "", ""},
            {15, "TKalvoDPGerarArqRPSRN0089", "", "", "TKalvoDPConsultarLoteRpsRN0089", "", "", ""},
            {16, "TKalvoDPGerarArqRPSPR0119", "", "", "TKalvoConsultarLoteRPSPR0119", "", "", ""},
            {17, "TKalvoDPGerarArqRPSGovDigitalWS", "", "", "TKalvoDPConsultarLoteRpsGovDigitalWS", "",
             "TKalvoCancelarNfseGovDigitalWS", ""},
            {18, "TKalvoDPGerarArqRPSSC0088", "", "", "", "", "", ""},
            {19, "TKalvoDPGerarArqRPSPR0209", "", "", "TKalvoDPConsultarLoteRPSPR0209", "", "", ""},
            {20, "TKalvoDPGerarArqRPSSP0529", "", "", "", "", "", ""},
            {21, "TKalvoDPGerarArqRPSSP0563", "", "", "TKalvoDPConsultarLoteRpsSP0563", "", "", ""},
            {25, "TKalvoDPGerarArqRPSDigifred", "", "", "TKalvoDPConsultarLoteRPSDigifred", "", "", ""},
            {28, "TKalvoDPGerarArqRPSGeisWeb", "", "", "", "", "", ""},
            {29, "TKalvoDPGerarArqRPSPronim", "", "", "TKalvoConsultarLoteRPSPronim", "", "", ""},
            {30, "TKalvoDPGerarArqRPSSP0032", "", "", "TKalvoDPConsultarLoteRPSSP0032", "", "", ""},
            {31, "TKalvoDPGerarArqRPSPE0111", "", "", "TKalvoConsultarLoteRPSPE0111", "", "", ""},
            {32, "TKalvoDPGerarArqRPSRS0080Espec", "", "", "", "", "", ""},
            {34, "TKalvoDPGerarArqRPSPronim", "", "", "TKalvoConsultarLoteRPSPronim", "", "", ""},
            {35, "", "TnGeradorLotePublica", "TnTransmitidorLotePublica", "", "TnConsultadorNfsePublica", "",
             "TnCanceladorNfsePublica"},
            {36, "", "TnGeradorLoteADM", "TnTransmitidorLoteADM", "", "", "", "TnCanceladorNfseADM"},
            {37, "TKalvoDPGerarArqRPSRO0017", "", "", "TKalvoDPConsultarLoteRPSRO0017", "", "", ""},
            {38, "TKalvoDPGerarArqRPSSimplISS", "", "", "TKalvoDPConsultarLoteRPSRSSimplISS", "", "", ""},
            {40, "", "TnGeradorLoteSIGISS", "", "", "TnConsultadorNfseSIGISS", "", "TnCanceladorNfseSIGISS"},
            {41, "TKalvoDPGerarArqRPSPB0096", "", "", "TKalvoDPConsultarLoteRPSPB0096", "", "", ""},
            {42, "TKalvoDPGerarArqRPSMG0420", "", "", "TKalvoDPConsultarLoteRPSMG0420", "", "", ""},
            {44, "TKalvoDPGerarArqRPSIssWeb", "", "", "TKalvoDPConsultarLoteRpsIssWeb", "", "TKalvoCancelarNfseIssWeb",
             ""},
            {46, "TKalvoDPGerarArqRPSBauhaus", "", "", "", "", "", ""},
            {47, "TKalvoDPGerarArqRPSConam", "", "", "", "TnConsultadorNfseConam", "TKalvoCancelarNfseConam", ""},
            {49, "TKalvoDPGerarArqRPSRS0148", "", "", "", "", "", ""},
            {51, "TKalvoDPGerarArqRPSRS0399", "", "", "TKalvoDPConsultarLoteRPSAbrasf", "", "", ""},
            {56, "TKalvoDPGerarArqRPSGO0095", "", "", "TKalvoDPConsultarLoteRPSGO0095", "", "", ""},
            {58, "TKalvoDPGerarArqRPSGinfesGissOnline", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {59, "TKalvoDPGerarArqRpsDBSeller", "", "", "TKalvoDPConsultarLoteRpsDBSeller", "",
             "TKalvoCancelarNfseDBSeller", ""},
            {62, "TKalvoDPGerarArqRPSMG0066", "", "", "TKalvoDPConsultarLoteRPSMG0066", "", "", ""},
            {66, "TKalvoDPGerarArqRPSRS0326", "", "", "TKalvoDPConsultarLoteRPSMG0066", "", "", ""},
            {67, "TKalvoDPGerarArqRPSFissLex", "", "", "TKalvoDPConsultarLoteRPSFissLex", "", "", ""},
            {69, "TKalvoDPGerarArqRPSRS0096", "", "", "TKalvoDPConsultarLoteRpsRS0096", "", "", ""},
            {74, "TKalvoDPGerarArqRPSPR0350", "", "", "TKalvoDPConsultarLoteRPSPR0350", "", "TKalvoCancelarNfsePR0350",
             ""},
            {76, "", "TnGeradorLoteAbase", "TnTransmitidorLoteAbase", "", "TnConsultadorNfseAbase", "",
             "TnCanceladorNfseAbase"},
            {79, "TKalvoDPGerarArqRPSEquiplano", "", "", "", "", "", ""},
            {80, "TKalvoDPGerarArqRPSSimplISS", "", "", "TKalvoDPConsultarLoteRPSRSSimplISS", "", "", ""},
            {82, "TKalvoDPGerarArqRPSBethaVersao2", "", "", "TKalvoDPConsultarLoteRPS", "", "", ""},
            {83, "TKalvoDPGerarArqRPSSmarapd", "", "", "", "", "", ""},
            {85, "TKalvoDPGerarArqRPSMG0501", "", "", "", "", "", ""},
            {95, "TKalvoDPGerarArqRPSPronimVersao2", "", "", "TKalvoConsultarLoteRPSPronimVersao2", "", "", ""},
            {96, "TKalvoDPGerarArqRPSPronimVersao2", "", "", "TKalvoConsultarLoteRPSPronimVersao2", "", "", ""},
            {97, "TKalvoDPGerarArqRPSMGM", "", "", "TKalvoDPConsultarLoteRPSMGM", "", "", ""},
            {98, "TKalvoDPGerarArqRPSRS0096", "", "", "TKalvoDPConsultarLoteRpsRS0096", "", "", ""},
            {102, "", "TnGeradorLoteMemory", "TnTransmitidorLoteMemory", "", "TnConsultadorNfseMemory", "",
             "TnCanceladorNfseMemory"},
            {106, "TKalvoDPGerarArqAracajuSE", "", "", "TKalvoConsultarLoteRPSAracajuSE", "", "", ""},
            {108, "TKalvoDPGerarArqRPSSoftplan", "", "", "", "", "", ""},
            {122, "", "TnGeradorLoteAracajuSE2", "TnTransmitidorLoteAracajuSE2", "", "", "", ""},
            {126, "TKalvoDPGerarArqRPSCoplan", "", "", "TKalvoDPConsultarLoteRPSCoplan", "", "TKalvoCancelarNfseCoplan",
             ""},
            {134, "", "TnGeradorLoteRLZ", "TnTransmitidorLoteRLZ", "", "", "", ""},
            {136, "", "TnGeradorLoteIntersol", "TnTransmitidorLoteIntersol", "", "TnConsultadorNfseConam", "",
             "TnCanceladorNfseIntersol"},
            {137, "", "TnGeradorLoteManausAM", "TnTransmitidorLoteManausAM", "", "TnConsultadorNfseManausAM", "",
             "TnCanceladorNfseManausAM"},
            {148, "", "TnGeradorSimplISSv2", "TnTransmitidorSimplISSv2", "", "", "", "TnCanceladorSimplISSV2"},
            {152, "", "TnGeradorLotePublicSoft", "TnTransmitidorLotePublicSoft", "", "", "",
             "TnCanceladorNfsePublicSoft"},
            {153, "", "TnGeradorLoteTinus", "TnTransmitidorLoteTinus", "", "TnConsultadorNfseTinus", "",
             "TnCanceladorNfseTinus"},
            {154, "", "TnGeradorLoteEddyData", "TnTransmitidorLoteEddyData", "", "", "", "TnCanceladorNfseEddyData"},
            {156, "", "TnGeradorLoteVHSys", "", "", "TnConsultadorNfseVHSys", "", "TnCanceladorNfseVHSys"},
            {159, "", "TnGeradorLoteTecnoSpeed", "", "", "TnConsultadorNfseTecnoSpeed", "",
             "TnCanceladorNfseTecnoSpeed"},
        };
        for (const Def &d : defs) {
            TnEntradaFabricaNfse e;
            G(e, d.ger);
            e.GeradorProvedor = L(d.gp);
            e.TransmissorProvedor = L(d.tp);
            e.Consulta = L(d.con);
            e.ConsultaProvedor = L(d.cp);
            e.Cancelador = L(d.can);
            e.CanceladorProvedor = L(d.canp);
            r.insert(d.s, e);
        }
        // This has to follow the loop, since inserting row 11 stores a whole new entry and would
        // wipe a value set before it. It is the one system with a separate class for runs that
        // make the file without sending it.
        r[11].GeradorSomenteArquivo = L("TKalvoDPGerarArqRPSSC0137");
        return r;
    }();
    return t;
}

QString Sistema(int s)
{
    return L("%1 (%2)").arg(s).arg(NomeSistemaNFSe(s));
}

// Being noreturn, it can end a branch in functions that return a value, and the code after a
// failed check can rely on the object being there.
[[noreturn]] void NaoInstalado(int s, const QString &oque, const QString &classe)
{
    // The three texts go into a single arg call, which replaces all the markers in one pass. A
    // percent sign inside a system or class name is therefore not taken for another marker.
    throw EnException(L("O %1 do sistema de NFS-e %2 não está disponível nesta instalação (classe %3 não "
                        "registrada).")
                          .arg(oque, Sistema(s), classe));
}

// A process created by name, seen as a process.
std::unique_ptr<TnDMPowerParam> CriarProcesso(int s, const QString &oque, const QString &classe)
{
    // Asking first turns an unregistered class into the message that names the system and the
    // class. A null from the creation ends in the same message, so callers use the result without
    // testing it.
    if (!nClasseDisponivel(classe))
        NaoInstalado(s, oque, classe);
    std::unique_ptr<TnDMPowerParam> p = CriarDMNovoAs<TnDMPowerParam>(classe);
    if (!p)
        NaoInstalado(s, oque, classe);
    return p;
}

// Each provider interface has its own registry, picked by TBase, which cannot be deduced from the
// arguments and must be written at the call. As with CriarProcesso, the result is never null: a
// name the registry cannot create throws.
template <class TBase> std::unique_ptr<TBase> CriarProvedor(int s, const QString &oque, const QString &classe)
{
    std::unique_ptr<TBase> p = TnProvedoresNfse<TBase>::Instancia().Criar(classe);
    if (!p)
        NaoInstalado(s, oque, classe);
    return p;
}

// Called after the objects have been created, so a creation that throws leaves the line of the
// previous successful one in place.
void Logar(const QStringList &classes)
{
    gUltimaLinhaLog = TnNfseFactory::LinhaLog(classes);
    qCDebug(lcNfseFactory).noquote() << gUltimaLinhaLog;
}
} // namespace

namespace
{
QHash<QString, TnFabricaCancelador> &FabricasCancelador()
{
    // A static inside the function is constructed on first use, so a canceller registered during
    // the static initialisation of another source file still finds a live table.
    static QHash<QString, TnFabricaCancelador> h;
    return h;
}
} // namespace

void RegistrarCanceladorNfse(const QString &nome, TnFabricaCancelador f)
{
    // Names are stored in upper case, and removal, the registered test and the lookup convert
    // theirs too, so case does not matter. Registering a name again replaces its earlier factory.
    FabricasCancelador().insert(nome.toUpper(), std::move(f));
}

void RemoverCanceladorNfse(const QString &nome)
{
    FabricasCancelador().remove(nome.toUpper());
}

bool CanceladorNfseRegistrado(const QString &nome)
{
    return FabricasCancelador().contains(nome.toUpper());
}

namespace
{
// Kept in the framework's global values, which the program and every module share.
QString ChaveGeradorSubstituido(int sistema)
{
    return L("nfse.geradorSubstituido.%1").arg(sistema);
}
} // namespace

// The substitution lasts as long as this object lives. The destructor removes the key and does not
// bring back an earlier value, so keep one object per system at a time.
TnGeradorNfseSubstituido::TnGeradorNfseSubstituido(int sistema, const QString &classe) : FSistema(sistema)
{
    nDMDBXDataModel().Values.SetValue(ChaveGeradorSubstituido(sistema), classe);
}

TnGeradorNfseSubstituido::~TnGeradorNfseSubstituido()
{
    nDMDBXDataModel().Values.Remove(ChaveGeradorSubstituido(FSistema));
}

TnEntradaFabricaNfse TnNfseFactory::Entrada(int sistema)
{
    // An unknown system yields an entry with all its names empty, which each creator treats as a
    // role that is not offered. The entry is a copy, so changing it leaves the shared table alone.
    TnEntradaFabricaNfse e = Tabela().value(sistema);
    const QString substituto = nDMDBXDataModel().Values.Text(ChaveGeradorSubstituido(sistema));
    // Only the classic generator is replaced. Since CriarDPGerarLote looks at it before the
    // provider, a substitute for system 35 also takes the place of its bridge. It does not
    // override the file-only generator of system 11, which is tested earlier.
    if (!substituto.isEmpty())
        e.Gerador = substituto;
    return e;
}

QString TnNfseFactory::LinhaLog(const QStringList &classes)
{
    QStringList nomes;
    // Empty names are skipped so that no stray comma appears. System 40 has no transmitter, and
    // its line ends in "TKalvoDPGerarArqRPSObj, TnGeradorLoteSIGISS".
    for (const QString &c : classes)
        if (!c.isEmpty())
            nomes << c;
    return L("Rotina geração lote rps: ") + nomes.join(L(", "));
}

// Empty until a generator has been created. Consultations and cancellers do not change it.
QString TnNfseFactory::UltimaLinhaLog()
{
    return gUltimaLinhaLog;
}

// Tries the file-only class, then the classic generator, then the bridge with its providers. Null
// means the system has no generator at all; a generator that is named but not installed throws
// instead, so callers must handle the two cases separately.
std::unique_ptr<TnDMPowerParam> TnNfseFactory::CriarDPGerarLote(TnSistemaNFSe sistema, bool ignorarEnvio)
{
    const TnEntradaFabricaNfse e = Entrada(sistema);
    const QString oque = L("gerador de lote RPS");
    // Both conditions are needed: with ignorarEnvio set, a system that has no file-only class goes
    // on to its usual generator.
    if (ignorarEnvio && !e.GeradorSomenteArquivo.isEmpty()) {
        auto p = CriarProcesso(sistema, oque, e.GeradorSomenteArquivo);
        Logar({e.GeradorSomenteArquivo});
        return p;
    }
    if (!e.Gerador.isEmpty()) {
        auto p = CriarProcesso(sistema, oque, e.Gerador);
        Logar({e.Gerador});
        return p;
    }
    if (e.GeradorProvedor.isEmpty())
        return nullptr;
    // Stays null for systems 40, 156 and 159, which have a provider generator but no transmitter.
    // The bridge is handed that null below.
    std::unique_ptr<TnTransmitidorLote> transm;
    if (!e.TransmissorProvedor.isEmpty())
        transm = CriarProvedor<TnTransmitidorLote>(sistema, oque, e.TransmissorProvedor);
    // The providers are created before the bridge, so a provider that is not installed stops the
    // run before any process exists.
    auto gerador = CriarProvedor<TnGeradorLote>(sistema, oque, e.GeradorProvedor);
    const QString ponte = L("TKalvoDPGerarArqRPSObj");
    auto p = CriarProcesso(sistema, oque, ponte);
    // The process is held by its base class and the bridge interface is reached by a cast at run
    // time. The pointer is only a view: p keeps ownership, and it must not be used after p is
    // gone.
    auto *i = dynamic_cast<IKalvoPonteGeracaoLote *>(p.get());
    if (!i)
        NaoInstalado(sistema, oque, ponte);
    // Ownership of both providers passes to the bridge, and the local pointers are null from here
    // on. The log line below therefore takes its names from the entry.
    i->SetProvedores(std::move(gerador), std::move(transm));
    Logar({ponte, e.GeradorProvedor, e.TransmissorProvedor});
    return p;
}

// Unlike the generator, this never answers null: a system without consultation, such as 1, throws
// EConsultarLote with a text meant for the user.
std::unique_ptr<TnDMPowerParam> TnNfseFactory::CriarDPConsulta(TnSistemaNFSe sistema)
{
    // Zero stands for an office linked to no system. Without this test it would get an empty entry
    // and the less exact message below about consultation not being available.
    if (sistema == 0)
        throw EConsultarLote(L("Escritório informado não está vinculado a um sistema de NFSe."));
    const TnEntradaFabricaNfse e = Entrada(sistema);
    const QString oque = L("processo de consulta de lote RPS");
    if (!e.Consulta.isEmpty())
        return CriarProcesso(sistema, oque, e.Consulta);
    // Reached only when there is no classic consultation, which takes precedence. System 47 passes
    // this test and consults through TnConsultadorNfseConam.
    if (e.ConsultaProvedor.isEmpty())
        throw EConsultarLote(
            L("Consulta de Lote RPS não está disponível para o sistema NFSe associado ao escritório informado."));
    auto consultor = CriarProvedor<TnConsultadorNfse>(sistema, oque, e.ConsultaProvedor);
    const QString ponte = L("TKalvoDPConsultarLoteRpsObj");
    auto p = CriarProcesso(sistema, oque, ponte);
    auto *i = dynamic_cast<IKalvoPonteConsultaLote *>(p.get());
    if (!i)
        NaoInstalado(sistema, oque, ponte);
    // The consultant now belongs to the bridge, which must have it before the process is handed to
    // the caller.
    i->SetConsultador(std::move(consultor));
    return p;
}

// Creates a new canceller on each call, owned by the caller. Null means the system has none, as
// with system 2; a class that is named but has no registered factory throws.
std::unique_ptr<TKalvoCancelarNfseAbrasfGenerico> TnNfseFactory::PegarClasseCancelarNfse(TnSistemaNFSe sistema,
                                                                                         int codigoEscrit,
                                                                                         const QString &pathLog,
                                                                                         TnXMLDocument *xmlDocAux)
{
    const TnEntradaFabricaNfse e = Entrada(sistema);
    const QString oque = L("cancelador de NFS-e");
    // Used for classic cancellers and for the bridge, so both come from the same factory table,
    // receive the same office, log path and document, and fail with the same message.
    auto criar = [&](const QString &classe) {
        auto it = FabricasCancelador().constFind(classe.toUpper());
        if (it == FabricasCancelador().constEnd())
            NaoInstalado(sistema, oque, classe);
        return (*it)(codigoEscrit, pathLog, xmlDocAux);
    };
    if (!e.Cancelador.isEmpty())
        return criar(e.Cancelador);
    if (e.CanceladorProvedor.isEmpty())
        return nullptr;
    // The provider comes first, so a missing one is reported under its own class name before the
    // bridge canceller is built.
    auto provedor = CriarProvedor<TnCanceladorNfse>(sistema, oque, e.CanceladorProvedor);
    auto c = criar(L("TKalvoDPCancelarNfseObj"));
    // The bridge canceller is created by name like a classic one and gets its provider only here,
    // so it must not be used before this call.
    c->SetCancelador(std::move(provedor));
    return c;
}
